// The program connected to a new box: the box holds its factory settings, the pages show them and
// the Write button stays steady, since nothing differs from what the box holds.

#include "tests/gui/config/MainDialogFixture.h"

#include "res/ConfigPageIds.h"
#include "res/CtrlPageIds.h"
#include "res/MainDialogIds.h"

#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

using namespace configtest;

namespace {

const std::vector<std::string> kSteady(4, "theme");

struct NewBoxCase {
    const char* name;
    uint8_t fwMajor;
    uint8_t fwMinor;
    const char* heelShown; // empty where the firmware has no heel calibration
};

void PrintTo(const NewBoxCase& c, std::ostream* os) {
    *os << c.name;
}

const NewBoxCase kNewBoxes[] = {
    {"Firmware30", 3, 0, "0"},
    {"Firmware21", 2, 1, "0"},
    {"Firmware14", 1, 4, ""},
};

class NewBox : public MainDialogFixture<::testing::TestWithParam<NewBoxCase>> {
protected:
    // The Write button's face colour: its name, or "theme" for the theme's own.
    std::string WriteFace() {
        ui::Button write;
        write.Attach(m_dialog.m_configPage.GetDlgItem(res::config::IDC_WRITE));
        const QColor face = write.GetFaceColor();
        return face.isValid() ? face.name().toStdString() : "theme";
    }

    // The faces the Write button shows over the next few ticks of the blink timer (the page's one
    // timer), each seen as soon as the page has handled its tick.
    std::vector<std::string> WriteFacesOverTicks() {
        std::vector<std::string> faces;
        QTimer* blink = nullptr;
        for (QTimer* timer :
             m_dialog.m_configPage.widget()->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            if (timer->isActive())
                blink = blink == nullptr ? timer : nullptr;
        if (blink == nullptr) {
            ADD_FAILURE() << "the page runs no blink timer, or more than one timer";
            return faces;
        }
        const QMetaObject::Connection sampling =
            QObject::connect(blink, &QTimer::timeout, [&] { faces.push_back(WriteFace()); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return faces.size() >= kSteady.size(); }, 10000))
            << "the blink timer ticked " << faces.size() << " times";
        QObject::disconnect(sampling);
        faces.resize(std::min(faces.size(), kSteady.size()));
        return faces;
    }
};

TEST_P(NewBox, ShowsTheFactorySettingsWithTheWriteButtonSteady) {
    const NewBoxCase& c = GetParam();
    sim::LoopbackBox box({.fwMajor = c.fwMajor, .fwMinor = c.fwMinor});
    ui::testing::ModalScript script{[](ui::Dialog& d) { ui::testing::mouseClick(d, ui::IDOK); }};
    ui::testing::mouseClick(m_dialog, res::maindlg::IDC_CONNECT);
    ASSERT_EQ(script.opened(), 1);
    ASSERT_TRUE(m_dialog.m_configPage.HasWindow());
    CPropPage1& page = m_dialog.m_configPage;

    EXPECT_EQ(page.GetItemText(res::config::IDC_MODE).toStdString(), "Both Send and Receive to a Device");
    if (*c.heelShown != '\0') {
        EXPECT_EQ(page.m_ctrlPage[0].GetItemText(res::ctrl::IDC_HEEL).toStdString(), c.heelShown);
    }
    EXPECT_EQ(WriteFacesOverTicks(), kSteady) << "the Write button blinks";

    ui::testing::mouseClick(page, res::config::IDC_READ);
    // The blink timer goes on during a Read, which empties the image before the blocks come: the
    // button may show red until the first tick after the Read, the first one seen here.
    EXPECT_EQ(WriteFacesOverTicks(), kSteady) << "the Write button blinks after Read";
    EXPECT_TRUE(m_boxes.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, NewBox, ::testing::ValuesIn(kNewBoxes),
                         [](const ::testing::TestParamInfo<NewBoxCase>& info) { return info.param.name; });

} // namespace
