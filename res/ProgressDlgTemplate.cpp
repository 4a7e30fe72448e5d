/*
 * Holds the progress window's template: a status line above a bordered progress bar, with a small
 * percent label between them. It is built once on the first call, and the same reference is
 * returned afterwards.
 */
#include "res/ProgressDlgTemplate.h"

namespace res::progress {

const ui::DialogTemplate& ProgressDlgTemplate() {
    // The percent label's x = 105 and width 19 centre it on the bar, which starts at 5 and is 220
    // wide: the bar's middle is 5 + 110 = 115, and the label's is 105 + 9.5 = 114.5.
    static const ui::DialogTemplate t{.id = IDD_PROGRESS,
                                      .caption = QStringLiteral("Dialog"),
                                      .cx = 232,
                                      .cy = 48,
                                      .controls = {
                                          {.id = IDC_STATUS,
                                           .kind = ui::ControlKind::Static,
                                           .text = QStringLiteral("Static"),
                                           .x = 5,
                                           .y = 5,
                                           .cx = 220,
                                           .cy = 15},
                                          {.id = IDC_BAR,
                                           .kind = ui::ControlKind::ProgressBar,
                                           .x = 5,
                                           .y = 30,
                                           .cx = 220,
                                           .cy = 10,
                                           .style = ui::Style::Border},
                                          {.id = IDC_PERCENT,
                                           .kind = ui::ControlKind::Static,
                                           .text = QStringLiteral("Static"),
                                           .x = 105,
                                           .y = 20,
                                           .cx = 19,
                                           .cy = 8},
                                      }};
    // Every call returns the same static object.
    return t;
}

} // namespace res::progress
