#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dc.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/mainwidget.h"
#include "platform/msgbox_p.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/dialogs.h"
#include "resources/ids_about.h"
#include "resources/ids_statistics.h"
#include "tools/darkpalette.h"
#include "uitest.h"

namespace {

namespace fs = std::filesystem;

// The WCAG measures of what is drawn: relative luminance and the contrast
// ratio of two colours (1 to 21).
double Luminance(QRgb c) {
    auto channel = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour most pixels of the area have: what the text stands on.
QRgb Ground(const QImage& image, QRect area) {
    std::map<QRgb, int> counts;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000];
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

// The contrast of the area's text: its strongest pixel against its ground
// (the cores of a stroke carry the text's full colour).
double TextContrast(const QImage& image, QRect area) {
    QRgb ground = Ground(image, area);
    double best = 1;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            best = std::max(best, Contrast(image.pixel(x, y), ground));
    return best;
}

// How much of a picture's outline can be told from the ground around it:
// of the pixels on the edge of its silhouette (the ground reached from the
// area's border, as the eye sees it), the share that stand out from the
// ground by 3:1 within a pixel, as a shape must to be seen.
double LegibleOutline(const QImage& image, QRect area, QRgb ground) {
    const int w = area.width(), h = area.height();
    auto at = [&](int x, int y) { return image.pixel(area.left() + x, area.top() + y); };
    std::vector<char> outside(static_cast<std::size_t>(w * h), 0);
    std::vector<QPoint> todo;
    auto reach = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h || outside[y * w + x]) return;
        if (Contrast(at(x, y), ground) >= 1.1) return;
        outside[y * w + x] = 1;
        todo.push_back({x, y});
    };
    for (int x = 0; x < w; ++x) reach(x, 0), reach(x, h - 1);
    for (int y = 0; y < h; ++y) reach(0, y), reach(w - 1, y);
    while (!todo.empty()) {
        QPoint p = todo.back();
        todo.pop_back();
        reach(p.x() - 1, p.y()), reach(p.x() + 1, p.y()), reach(p.x(), p.y() - 1),
            reach(p.x(), p.y() + 1);
    }
    auto isOutside = [&](int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h || outside[y * w + x];
    };
    int edge = 0, seen = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (isOutside(x, y)) continue;
            if (!isOutside(x - 1, y) && !isOutside(x + 1, y) && !isOutside(x, y - 1) &&
                !isOutside(x, y + 1))
                continue;
            ++edge;
            double best = 1;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (!isOutside(x + dx, y + dy))
                        best = std::max(best, Contrast(at(x + dx, y + dy), ground));
            if (best >= 3) ++seen;
        }
    return edge ? static_cast<double>(seen) / edge : 0;
}

// The colour around a picture: the most frequent on its area's border.
QRgb GroundAround(const QImage& image, QRect area) {
    std::map<QRgb, int> counts;
    for (int x = area.left(); x <= area.right(); ++x) {
        ++counts[image.pixel(x, area.top())];
        ++counts[image.pixel(x, area.bottom())];
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        ++counts[image.pixel(area.left(), y)];
        ++counts[image.pixel(area.right(), y)];
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

QRect InWindow(QWidget* w, QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The application's palette is the desktop's dark one for the test.
class DarkDesktop : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        light_ = QApplication::palette();
        QApplication::setPalette(DarkDesktopPalette());
    }
    void TearDown() override {
        QApplication::setPalette(light_);
        // Windows hear of the change from the event loop.
        QApplication::processEvents();
        UiTest::TearDown();
    }

    QPalette light_;
};

}  // namespace

// The catalog view is drawn in the desktop's dark list colours, its lines
// legible on them, and so are the menu bar's items and status texts with a
// record selected.
TEST_F(DarkDesktop, ViewAndMenuBarReadOnTheDarkColours) {
    fs::copy_file(LUMITAPE_BINARY_DIR "/lumidemo.dat", folder_ / "lumidemo.dat");
    ASSERT_NE(Start(), nullptr);
    SendMessage(window_, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 2));
    TestDriver::DrainPostedMessages();
    QWidget* client = platform_internal::MainOf(window_)->Client();
    QImage view = client->grab().toImage();
    QRgb ground = Ground(view, view.rect());
    EXPECT_LT(Luminance(ground), 0.05) << "the view stands on " << std::hex << ground;
    EXPECT_GE(TextContrast(view, view.rect()), 7.0);
    // Every line of the long format's first record has its text.
    int lineHeight = QFontMetrics(client->font()).height();
    for (int line = 0; line < 4; ++line)
        EXPECT_GE(TextContrast(view, QRect(0, line * lineHeight, view.width(), lineHeight)), 7.0)
            << "line " << line;

    QList<QMenuBar*> bars = window_->widget->findChildren<QMenuBar*>();
    ASSERT_FALSE(bars.empty());
    int texts = 0;
    for (QMenuBar* bar : bars) {
        QImage shot = bar->grab().toImage();
        for (QAction* a : bar->actions()) {
            if (a->text().trimmed().isEmpty() || !a->isVisible()) continue;
            QRect item = bar->actionGeometry(a);
            if (item.isEmpty()) continue;
            ++texts;
            EXPECT_GE(TextContrast(shot, item), 4.5) << a->text().toStdString();
        }
    }
    // The menus and the status texts of records, selection and updates.
    EXPECT_GE(texts, 8);

    // Back to a light desktop while the program runs, the view follows.
    QApplication::setPalette(light_);
    QApplication::processEvents();
    view = client->grab().toImage();
    EXPECT_GT(Luminance(Ground(view, view.rect())), 0.8);
    EXPECT_GE(TextContrast(view, view.rect()), 7.0);
}

// A message box's text, buttons and icon, for each kind of icon.
TEST_F(DarkDesktop, MessageBoxesReadOnTheDarkColours) {
    for (UINT icon : {MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK}) {
        std::unique_ptr<QDialog> box = platform_internal::BuildMessageBox(
            nullptr, "Save current changes?", "File Change Requested", icon | MB_YESNOCANCEL);
        box->show();
        QApplication::processEvents();
        QImage shot = box->grab().toImage();
        QRgb ground = Ground(shot, shot.rect());
        EXPECT_LT(Luminance(ground), 0.05) << icon;
        int parts = 0;
        for (QWidget* w : box->findChildren<QWidget*>()) {
            if (!w->isVisible()) continue;
            auto* label = qobject_cast<QLabel*>(w);
            if (label && !label->pixmap().isNull()) {
                ++parts;
                QRect area = InWindow(w, box.get());
                EXPECT_GE(LegibleOutline(shot, area, GroundAround(shot, area)), 0.9)
                    << "the icon of style " << icon;
            } else if (auto* button = qobject_cast<QPushButton*>(w)) {
                // The style mixes the desktop's highlight into the default
                // button's face, which takes some of its text's contrast.
                ++parts;
                EXPECT_GE(TextContrast(shot, InWindow(w, box.get())), button->isDefault() ? 3 : 4.5)
                    << button->text().toStdString();
            } else if (w->property("text").isValid()) {
                ++parts;
                EXPECT_GE(TextContrast(shot, InWindow(w, box.get())), 7.0);
            }
        }
        EXPECT_EQ(parts, 5) << "text, icon and three buttons, style " << icon;
        box->hide();
    }
}

// The pictures of the dialogs (the field boxes, the printer boxes ...)
// keep an outline that shows on the dark dialog.
TEST_F(DarkDesktop, DialogIconsShowTheirShape) {
    int icons = 0;
    for (const DialogTemplate* t : AllDialogTemplates()) {
        TestDriver::OnDialog(t->name, [&](HWND dialog) {
            QWidget* box = dialog->widget;
            QImage shot = box->grab().toImage();
            for (QLabel* label : box->findChildren<QLabel*>()) {
                if (label->pixmap().isNull() || !label->isVisibleTo(box)) continue;
                ++icons;
                QRect area = InWindow(label, box);
                EXPECT_GE(LegibleOutline(shot, area, GroundAround(shot, area)), 0.9) << t->name;
            }
            EndDialog(dialog, 0);
        });
        DialogBox(t->name.c_str(), nullptr, nullptr, 0);
    }
    EXPECT_GE(icons, 10);
}

// Text a procedure draws on a static control is in the control's colour.
TEST_F(DarkDesktop, TextDrawnOnAStaticReads) {
    double contrast = 0;
    TestDriver::OnDialog(kAboutTemplate, [&](HWND dialog) {
        HWND place = GetDlgItem(dialog, IDC_BITMAP_PLACE);
        HDC dc = GetDC(place);
        TextOut(dc, 4, 4, "Lumitape");
        ReleaseDC(place, dc);
        QImage shot = place->widget->grab().toImage();
        contrast = TextContrast(shot, shot.rect());
        EndDialog(dialog, 0);
    });
    DialogBox(kAboutTemplate, nullptr, nullptr, 0);
    EXPECT_GE(contrast, 4.5);
}

// Every line of a help topic, headings and links among the text, reads on
// the dark page: each band of rows that holds ink has a pixel of 4.5:1.
TEST_F(DarkDesktop, HelpTopicsReadOnTheDarkPage) {
    const std::string help = LUMITAPE_BINARY_DIR "/lumiwin.hlp";
    TestDriver::Uninstall();  // the window appears only without the driver
    bool shown = WinHelp(nullptr, help.c_str(), HELP_INDEX, 0);
    TestDriver::Install();
    ASSERT_TRUE(shown);
    QTextBrowser* browser = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "LumitapeHelp") browser = w->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    QImage page = browser->viewport()->grab().toImage();
    QRgb ground = Ground(page, page.rect());
    EXPECT_LT(Luminance(ground), 0.05);
    int lines = 0;
    for (int y = 0; y < page.height();) {
        auto ink = [&](int row) {
            for (int x = 0; x < page.width(); ++x)
                if (Contrast(page.pixel(x, row), ground) >= 1.5) return true;
            return false;
        };
        if (!ink(y)) {
            ++y;
            continue;
        }
        int top = y;
        while (y < page.height() && ink(y)) ++y;
        ++lines;
        EXPECT_GE(TextContrast(page, QRect(0, top, page.width(), y - top)), 4.5)
            << "the line at " << top;
    }
    EXPECT_GE(lines, 10);
    TestDriver::Uninstall();
    WinHelp(nullptr, help.c_str(), HELP_QUIT, 0);
    TestDriver::Install();
}

// The statistics chart, drawn by the program, reads on the dark dialog:
// its labels and numbers as text, its bars as shapes; back on a light
// desktop while the box is open, it follows.
TEST_F(DarkDesktop, StatisticsChartReadsOnTheDarkColours) {
    fs::copy_file(LUMITAPE_BINARY_DIR "/lumidemo.dat", folder_ / "lumidemo.dat");
    ASSERT_NE(Start(), nullptr);
    struct Look {
        QRgb ground = 0, bar = 0;
        double text = 0;
    };
    auto look = [](QWidget* chart) {
        QImage shot = chart->grab().toImage();
        Look l;
        l.ground = Ground(shot, shot.rect());
        // The bars are the one solid colour besides the ground.
        std::map<QRgb, int> counts;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) ++counts[shot.pixel(x, y) | 0xff000000];
        counts.erase(l.ground);
        if (!counts.empty())
            l.bar =
                std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                })->first;
        l.text = TextContrast(shot, QRect(0, 0, shot.width() / 4, shot.height()));
        return l;
    };
    Look dark, light;
    bool opened = false;
    TestDriver::OnDialog(kStatisticsTemplate, [&](HWND dialog) {
        opened = true;
        QWidget* chart = GetDlgItem(dialog, IDC_STAT_CHART)->widget;
        dark = look(chart);
        QApplication::setPalette(light_);
        QApplication::processEvents();
        TestDriver::DrainPostedMessages();  // the box hears of it as the modal loop runs
        light = look(chart);
        EndDialog(dialog, 0);
    });
    SendMessage(window_, WM_COMMAND, IDM_STATISTICS, 0);
    TestDriver::DrainPostedMessages();
    ASSERT_TRUE(opened);
    EXPECT_LT(Luminance(dark.ground), 0.05) << std::hex << dark.ground;
    EXPECT_GE(dark.text, 4.5);
    EXPECT_GE(Contrast(dark.bar, dark.ground), 3.0) << std::hex << dark.bar;
    EXPECT_GT(Luminance(light.ground), 0.8) << std::hex << light.ground;
    EXPECT_GE(light.text, 4.5);
    EXPECT_GE(Contrast(light.bar, light.ground), 3.0) << std::hex << light.bar;
}
