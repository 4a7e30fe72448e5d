/*
 * Opens the config page under a light and a dark palette and measures contrast. The Write button's
 * text must reach 4.5 against both blink faces, red and white. The pedal picture and every tab
 * image on the two tab strips must reach 3.0 against what they lie on. ThemedConfigPage destroys
 * the windows so they are built anew under each palette, and puts the application's palette back
 * after each test.
 */
#include "tests/gui/config/ConfigPageFixture.h"
#include "tests/gui/support/PixelMeasure.h"

#include "res/ConfigPageIds.h"

#include "pages/CPropPageCtrl.h"
#include "platform/ui/DialogUnits.h"

#include <QApplication>
#include <QPainter>
#include <QTabBar>

#include <QTest>
#include <algorithm>
#include <map>
#include <vector>

using namespace configtest;
using namespace res::config;

namespace {

// A name for the trace and the saved shots, and the function that gives that theme's palette.
struct Theme {
    const char* name;
    QPalette (*palette)();
};

const Theme kThemes[] = {{"light", LightPalette}, {"dark", DarkPalette}};

// The config page under the palette a desktop theme sets on the application before the program's
// windows open.
class ThemedConfigPage : public ConfigPageFixture {
protected:
    // The fixture's own teardown runs first, so its windows close under the theme, and only then
    // is the palette from before the test restored.
    void TearDown() override {
        ConfigPageFixture::TearDown();
        QApplication::setPalette(m_saved);
    }

    // The windows open anew under the theme.
    void UseTheme(const Theme& theme) {
        // Windows that already exist were built under the previous palette. The page goes first,
        // then the sheet, then the host, and the next Show call builds them again.
        if (m_page.HasWindow())
            RemovePage();
        m_sheet.DestroyWindow();
        m_host.DestroyWindow();
        QApplication::setPalette(theme.palette());
        // Handles the events the palette change posts before any window is rebuilt.
        QCoreApplication::processEvents();
    }

    // The button's picture and the part of it inside its frame, where the text lies on the face.
    static QImage Picture(QWidget* w, QRect& face) {
        const QImage picture = w->grab().toImage();
        const qreal ratio = picture.devicePixelRatio();
        // Four logical pixels scaled to device pixels: at ratio 2 the face area is the grab shrunk
        // by 8 pixels on each side.
        const int inset = static_cast<int>(4 * ratio);
        face = picture.rect().adjusted(inset, inset, -inset, -inset);
        return picture;
    }

    // Taken when the fixture is built, before any UseTheme call changes the palette.
    QPalette m_saved = QApplication::palette();
};

TEST_F(ThemedConfigPage, TheWriteButtonsTextReadsInBothBlinkColours) {
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        UseTheme(theme);
        ShowOnline(3, SampleImageV2());
        ui::testing::mouseClick(m_page, IDC_MERGE); // an edit not yet written to the box
        QWidget* write = m_page.GetDlgItem(IDC_WRITE);
        // The blink timer alternates the face, so the test waits up to 2 s for each colour in turn
        // before grabbing.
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

// The commonest colour of an image: what a picture in it lies on.
QColor CommonestColour(const QImage& image) {
    // Counts exact RGB values. On a tie, max_element keeps the first maximum, which is the lowest
    // QRgb key in the map.
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                      return a.second < b.second;
                  })->first);
}

// A tab's image as the tab strip draws it, on the strip's window colour.
QImage TabImageOnItsStrip(QTabBar* tabs, int index) {
    const qreal ratio = tabs->devicePixelRatioF();
    const QPixmap image = tabs->tabIcon(index).pixmap(tabs->iconSize(), ratio);
    // An opaque image filled with the strip's window colour, so the icon's transparent parts show
    // that colour as they do on screen.
    QImage shown((QSizeF(tabs->iconSize()) * ratio).toSize(), QImage::Format_RGB32);
    shown.fill(tabs->palette().color(QPalette::Window));
    QPainter painter(&shown);
    painter.drawPixmap(QRect(QPoint(0, 0), shown.size()), image);
    return shown;
}

TEST_F(ThemedConfigPage, ThePedalAndTheTabImagesStandOutFromWhatTheyLieOn) {
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        UseTheme(theme);
        ShowOffline();
        CPropPageCtrl& ctrl = CtrlPage(0);
        const QImage page = ctrl.widget()->grab().toImage();
        // The pedal's 20 by 20 dialog-unit box at (5, 10), turned into logical pixels through the
        // page's font and then scaled to the grab's device pixels.
        const QRect pedal = ui::DialogUnits(ctrl.widget()->font()).toPixels(QRect(5, 10, 20, 20));
        const QRectF shown(QPointF(pedal.topLeft()) * page.devicePixelRatio(),
                           QSizeF(pedal.size()) * page.devicePixelRatio());
        const QImage icon = page.copy(shown.toRect());
        EXPECT_GE(PictureContrast(icon, CommonestColour(icon)), 3.0) << "the pedal";
        ui::testing::saveShotIfAsked(m_host.widget(), QString("ctrl-%1").arg(theme.name));

        // The first tab bar found under the config sheet and under CTRL1's sheet. A missing one
        // fails the assertion below.
        std::vector<QTabBar*> strips{m_page.m_sheet.widget()->findChild<QTabBar*>(),
                                     ctrl.m_sheet.widget()->findChild<QTabBar*>()};
        for (QTabBar* tabs : strips) {
            ASSERT_TRUE(tabs);
            for (int i = 0; i < tabs->count(); ++i)
                EXPECT_GE(
                    PictureContrast(TabImageOnItsStrip(tabs, i), tabs->palette().color(QPalette::Window)),
                    3.0)
                    << "the image of tab \"" << tabs->tabText(i).toStdString() << "\"";
        }
    }
}

} // namespace
