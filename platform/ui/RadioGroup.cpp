/*
 * Finds the radio button with the given id, walks back to the start of its group, then collects
 * the ids forward to the end of the group.
 */
#include "platform/ui/RadioGroup.h"

namespace ui {

std::vector<int> radioGroup(const DialogTemplate& dialogTemplate, int radioId) {
    const auto& controls = dialogTemplate.controls;
    std::size_t at = 0;
    // The first radio button with that id is used; a control of another kind with the same id is
    // passed over, and no match gives an empty list.
    while (at < controls.size() &&
           !(controls[at].id == radioId && controls[at].kind == ControlKind::RadioButton))
        ++at;
    if (at == controls.size())
        return {};
    std::size_t first = at;
    // The walk back stops at a button with Style::Group, at the first control, or where the
    // control before is not a radio button, so a run without any Group button starts at its first
    // button.
    while (first > 0 && !(controls[first].style & Style::Group) &&
           controls[first - 1].kind == ControlKind::RadioButton)
        --first;
    std::vector<int> ids{controls[first].id};
    for (std::size_t i = first + 1; i < controls.size() && controls[i].kind == ControlKind::RadioButton &&
                                    !(controls[i].style & Style::Group);
         ++i)
        ids.push_back(controls[i].id);
    return ids;
}

} // namespace ui
