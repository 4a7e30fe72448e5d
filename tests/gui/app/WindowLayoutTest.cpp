#include "AppFixture.h"
#include "NamedPortsBackend.h"

#include "app/CAboutDlg.h"
#include "app/CZERB20Dlg.h"
#include "dialogs/CDlgCustomMIDI.h"
#include "dialogs/CDlgFilter.h"
#include "link/CProgressDlg.h"
#include "platform/midi/MidiService.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/SheetWidget.h"
#include "res/CtrlPageIds.h"
#include "res/MainDialogIds.h"
#include "tests/gui/support/LayoutCheck.h"
#include "tests/gui/support/PixelMeasure.h"

#include <QFontInfo>
#include <QFrame>
#include <QImage>
#include <QTabBar>

#include <memory>
#include <set>

namespace {

// What the main dialog shows: the config page on one of its tabs and, on a CTRL tab, one of the
// footswitch tabs; or the firmware page.
struct View {
    const char* name;
    int configTab; // -1: the firmware page
    int switchTab;
};

const View kViews[] = {
    {"CTRL1, TIP", 0, 0},  {"CTRL1, RING", 0, 1},  {"CTRL2, TIP", 1, 0},
    {"CTRL2, RING", 1, 1}, {"Translations", 2, 0}, {"Firmware", -1, 0},
};

struct WindowLayout : MainDialogFixture {
    CPropPage1& config() { return dialog.m_configPage; }

    // Off-line, so that every page is there, then the view.
    void Show(const View& view) {
        if (!theApp.m_offline)
            ui::testing::click(dialog, res::maindlg::IDC_OFFLINE);
        if (view.configTab < 0) {
            dialog.m_sheet.SetActivePage(0);
            return;
        }
        dialog.m_sheet.SetActivePage(1);
        config().m_sheet.SetActivePage(view.configTab);
        if (view.configTab < 2)
            config().m_ctrlPage[view.configTab].m_sheet.SetActivePage(view.switchTab);
    }

    // The windows of the view that hold controls, outermost first.
    std::vector<ui::Window*> Windows(const View& view) {
        if (view.configTab < 0)
            return {&dialog, &dialog.m_firmwarePage};
        if (view.configTab == 2)
            return {&dialog, &config(), &config().m_virtPage};
        CPropPageCtrl& ctrl = config().m_ctrlPage[view.configTab];
        return {&dialog, &config(), &ctrl, &ctrl.m_switchPage[view.switchTab]};
    }
};

TEST_F(WindowLayout, EveryControlAndSheetFrameOfTheMainDialogLiesInsideItsWindow) {
    EXPECT_EQ(FaultLines(FindPartsOutside(dialog.widget())), "") << "not connected";
    for (const View& view : kViews) {
        Show(view);
        EXPECT_EQ(FaultLines(FindPartsOutside(dialog.widget())), "") << view.name;
        ui::testing::saveShotIfAsked(dialog.widget(), QString("layout-") + view.name);
    }
}

// Opens every dialog of the program besides the main dialog, runs the check on its window and
// answers "name: faults" lines for the dialogs with faults.
std::string CheckEveryDialog(CZERB20Dlg& owner, std::vector<std::string> (*check)(QWidget*)) {
    auto ports = std::make_shared<NamedPortsBackend>(std::vector<std::string>{"In A"},
                                                     std::vector<std::string>{"Out A"});
    platform::midi::ScopedMidiBackend use(ports);
    CAboutDlg about;
    CDlgConnect connect;
    CDlgCustomMIDI customMidi;
    CDlgFilter filter;
    const std::pair<const char*, ui::Dialog*> dialogs[] = {
        {"About", &about}, {"Connect", &connect}, {"Custom MIDI data", &customMidi}, {"Filter", &filter}};
    std::string found;
    for (const auto& [name, modal] : dialogs) {
        std::string faults = "not opened";
        ui::testing::ModalScript script{[&faults, check](ui::Dialog& d) {
            faults = FaultLines(check(d.widget()));
            d.EndDialog(ui::IDCANCEL);
        }};
        modal->DoModal();
        if (!faults.empty())
            found += std::string(name) + ": " + faults;
    }
    CProgressDlg progress;
    if (!progress.Create(owner.widget()))
        return found + "progress: not created\n";
    progress.ShowWindow(true);
    const std::string faults = FaultLines(check(progress.widget()));
    if (!faults.empty())
        found += "progress: " + faults;
    progress.DestroyWindow();
    return found;
}

TEST_F(WindowLayout, EveryControlOfTheDialogsLiesInsideItsWindow) {
    EXPECT_EQ(CheckEveryDialog(dialog, FindPartsOutside), "");
}

// Run as well with fonts that stand in for a missing dialog font (see CMakeLists.txt).
TEST_F(WindowLayout, NoTextIsCutAndNoControlOverlapsAnotherInAnyWindow) {
    EXPECT_EQ(FaultLines(FindLayoutFaults(dialog.widget())), "") << "not connected";
    for (const View& view : kViews) {
        Show(view);
        EXPECT_EQ(FaultLines(FindLayoutFaults(dialog.widget())), "") << view.name;
    }
    EXPECT_EQ(CheckEveryDialog(dialog, FindLayoutFaults), "");
}

// The windows are drawn in the dialog font, or in the font this run makes stand in for it.
TEST_F(WindowLayout, TheWindowsAreDrawnInTheDialogFont) {
    const QString expected = qEnvironmentVariable("ZERB_TEST_DIALOG_FONT", QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(QFontInfo(ui::dialogFont()).family(), expected);
    Show(kViews[0]);
    for (QWidget* w : dialog.widget()->findChildren<QWidget*>()) {
        if (w->property("ctrlId").isValid() && w->isVisibleTo(dialog.widget())) {
            EXPECT_EQ(QFontInfo(w->font()).family(), expected) << w->metaObject()->className();
        }
    }
}

// The sheets a view shows, outermost first.
std::vector<ui::SheetWidget*> ShownSheets(QWidget* window) {
    std::vector<ui::SheetWidget*> shown;
    for (ui::SheetWidget* sheet : window->findChildren<ui::SheetWidget*>())
        if (sheet->isVisibleTo(window))
            shown.push_back(sheet);
    return shown;
}

// Run at several screen scales as well (see CMakeLists.txt).
TEST_F(WindowLayout, EveryTabLiesWhollyInsideItsTabStrip) {
    for (const View& view : kViews) {
        Show(view);
        for (ui::SheetWidget* sheet : ShownSheets(dialog.widget())) {
            QTabBar* tabs = sheet->tabBar();
            for (int i = 0; i < tabs->count(); ++i)
                EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i)))
                    << view.name << ": tab \"" << tabs->tabText(i).toStdString() << "\" of "
                    << tabs->tabRect(i).height() << " pixels in a strip of " << tabs->height();
        }
    }
}

// Run at several screen scales as well: at a fractional one the style's lines fall between device
// pixels (see CMakeLists.txt).
TEST_F(WindowLayout, TheFrameAroundASheetsPagesShowsOnEverySide) {
    for (const View& view : kViews) {
        Show(view);
        const QImage picture = dialog.widget()->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        for (ui::SheetWidget* sheet : ShownSheets(dialog.widget())) {
            QFrame* area = sheet->pageArea();
            const QRect place(area->mapTo(dialog.widget(), QPoint(0, 0)), area->size());
            const int left = qRound(place.left() * ratio);
            const int top = qRound(place.top() * ratio);
            const int right = qRound((place.right() + 1) * ratio) - 1;
            const int bottom = qRound((place.bottom() + 1) * ratio) - 1;
            const int corner = qRound(4 * ratio);
            const QColor background = area->palette().color(QPalette::Window);
            // A line on the frame's outermost pixels; on the right and at the bottom a style's line
            // may end one pixel inside (x + width - 1 at a whole scale).
            const struct {
                const char* name;
                QPoint from, to, inward;
                int depth;
            } sides[] = {
                {"top", {left + corner, top}, {right - corner, top}, {0, 1}, 0},
                {"left", {left, top + corner}, {left, bottom - corner}, {1, 0}, 0},
                {"bottom", {left + corner, bottom}, {right - corner, bottom}, {0, -1}, 1},
                {"right", {right, top + corner}, {right, bottom - corner}, {-1, 0}, 1},
            };
            for (const auto& side : sides)
                EXPECT_GE(LineCoverage(picture, side.from, side.to, side.inward, side.depth, background),
                          0.95)
                    << view.name << ": the " << side.name << " line of the sheet with tab \""
                    << sheet->tabBar()->tabText(0).toStdString() << "\"";
        }
        ui::testing::saveShotIfAsked(dialog.widget(), QString("sheets-%1-x%2").arg(view.name).arg(ratio));
    }
}

// The pictures a window shows, from its picture and icon controls and its tabs, each as the screen
// asks for it, and the device pixel ratio of the screen under them.
struct ShownPicture {
    std::string name;
    QPixmap pixmap;
    qreal screenRatio;
    QSize layoutSize; // the place it is shown in, in pixels of the layout
};

void CollectPictures(QWidget* window, std::vector<ShownPicture>& shown) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        // Picture and icon controls show theirs as a label does, in the property "pixmap".
        const QPixmap pixmap = w->property("pixmap").value<QPixmap>();
        if (!pixmap.isNull() && w->property("ctrlId").isValid())
            shown.push_back({std::string(w->metaObject()->className()) + " " +
                                 std::to_string(w->property("ctrlId").toInt()),
                             pixmap, w->devicePixelRatioF(), w->contentsRect().size()});
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                if (!tabs->tabIcon(i).isNull())
                    shown.push_back({"the image of tab \"" + tabs->tabText(i).toStdString() + "\"",
                                     tabs->tabIcon(i).pixmap(tabs->iconSize(), tabs->devicePixelRatioF()),
                                     tabs->devicePixelRatioF(), tabs->iconSize()});
    }
}

// Run at several screen scales as well (see CMakeLists.txt): a picture drawn at 1 and scaled up
// looks soft beside the sharp text.
TEST_F(WindowLayout, PicturesAreDrawnAtTheScreensPixels) {
    std::vector<ShownPicture> shown;
    CollectPictures(dialog.widget(), shown); // the disconnected picture
    Show(kViews[0]);                         // the pedal icon and the tab images
    CollectPictures(dialog.widget(), shown);
    CAboutDlg about;
    ui::testing::ModalScript script{[&shown](ui::Dialog& d) {
        CollectPictures(d.widget(), shown);
        ui::testing::saveShotIfAsked(d.widget(), "about");
        d.EndDialog(ui::IDOK);
    }};
    about.DoModal();
    ASSERT_GE(shown.size(), 3u + 5u) << "three picture controls, tab images";
    for (const ShownPicture& picture : shown) {
        EXPECT_EQ(picture.pixmap.devicePixelRatio(), picture.screenRatio) << picture.name;
        const QSize device = (QSizeF(picture.layoutSize) * picture.screenRatio).toSize();
        EXPECT_TRUE(device.expandedTo(picture.pixmap.size()) == device)
            << picture.name << ": larger than its place";
        EXPECT_GE(picture.pixmap.width(), device.width() * 3 / 4)
            << picture.name << ": drawn at the screen's pixels";
    }
}

TEST_F(WindowLayout, DropDownListsOpenNoTallerThanTheirTemplatesAllow) {
    std::set<int> longLists;
    for (const View& view : kViews) {
        Show(view);
        for (ui::Window* window : Windows(view)) {
            for (const DropDownDrop& drop : OpenDropDowns(*window)) {
                EXPECT_LE(drop.listHeight, drop.allowedHeight)
                    << view.name << ": list " << drop.id << " with " << drop.entries << " entries";
                if (drop.entries > 100)
                    longLists.insert(drop.id);
            }
        }
    }
    EXPECT_TRUE(longLists.count(res::ctrl::IDC_CC) && longLists.count(res::ctrl::IDC_HEEL))
        << "the CTRL pages' controller and heel lists were opened";
}

TEST_F(WindowLayout, GroupTitlesAtAPagesTopHaveRoomBelowTheTabStrip) {
    for (int jack : {0, 1}) {
        Show({"CTRL", jack, 0});
        const auto titles = TitlesUnderTabStrips(dialog.widget());
        const QString pedal = QStringLiteral("CTRL%1 Expression Pedal:").arg(jack + 1);
        bool seen = false;
        for (const TitleUnderTabs& title : titles) {
            seen = seen || title.title == pedal;
            EXPECT_GE(title.room, 3) << title.title.toStdString();
        }
        EXPECT_TRUE(seen) << pedal.toStdString();
    }
}

} // namespace
