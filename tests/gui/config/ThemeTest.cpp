#include "tests/gui/config/ConfigPageFixture.h"
#include "tests/gui/support/PixelMeasure.h"

#include "res/ConfigPageIds.h"

#include <QApplication>
#include <QTest>

using namespace configtest;
using namespace res::config;

namespace {

struct Theme {
    const char* name;
    QPalette (*palette)();
};

const Theme kThemes[] = {{"light", LightPalette}, {"dark", DarkPalette}};

// The config page under the palette a desktop theme sets on the application before the program's
// windows open.
class ThemedConfigPage : public ConfigPageFixture {
protected:
    void TearDown() override {
        ConfigPageFixture::TearDown();
        QApplication::setPalette(m_saved);
    }

    void UseTheme(const Theme& theme) {
        if (m_page.HasWindow())
            RemovePage();
        QApplication::setPalette(theme.palette());
    }

    // The button's picture and the part of it inside its frame, where the text lies on the face.
    static QImage Picture(QWidget* w, QRect& face) {
        const QImage picture = w->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        const int inset = static_cast<int>(4 * ratio);
        face = picture.rect().adjusted(inset, inset, -inset, -inset);
        return picture;
    }

    QPalette m_saved = QApplication::palette();
};

TEST_F(ThemedConfigPage, TheWriteButtonsTextReadsInBothBlinkColours) {
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        UseTheme(theme);
        ShowOnline(3, SampleImageV2());
        ui::testing::mouseClick(m_page, IDC_MERGE); // an edit not yet written to the box
        QWidget* write = m_page.GetDlgItem(IDC_WRITE);
        for (const QColor& face : {QColor(255, 0, 0), QColor(255, 255, 255)}) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return WriteFace() == face; }, 2000))
                << face.name().toStdString();
            QRect area;
            const QImage picture = Picture(write, area);
            EXPECT_GE(TextContrast(picture, area), 4.5) << "on " << face.name().toStdString();
            ui::testing::saveShotIfAsked(write, QString("write-%1-%2").arg(theme.name, face.name().mid(1)));
        }
    }
}

} // namespace
