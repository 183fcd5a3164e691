// Takes the screenshots of the README: the main window on the
// demonstration catalog in both display formats, and the Show Record box.
// Usage: docshots <lumidemo.dat> <output folder>
// With --look it takes the main window, a field box and a message box on a
// desktop with a dark palette and an 18 pt font into the folder:
//        docshots --look <lumidemo.dat> <output folder>
// With --dialogs it takes every dialog as the program opens it and a few
// message boxes with long texts, at scale 1 into the folder and at scale 2
// into its x2 folder:
//        docshots --dialogs <lumidemo.dat> <output folder>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/mainwnd.h"
#include "app/session.h"
#include "app/viewstate.h"
#include "catalog/catalogsession_wnd.h"
#include "platform/dialog.h"
#include "platform/msgbox_p.h"
#include "platform/testdriver.h"
#include "platform/window.h"
#include "platform/window_p.h"
#include "resources/commandids.h"
#include "resources/dialogs.h"
#include "resources/ids_about.h"
#include "resources/ids_acd.h"
#include "resources/ids_csv.h"
#include "resources/ids_fields.h"
#include "resources/ids_files.h"
#include "resources/ids_statistics.h"
#include "resources/ids_view.h"
#include "tools/darkpalette.h"
#include "tools/dialogtour.h"

namespace fs = std::filesystem;

namespace {

// In its 256 most frequent colors a picture stays small enough to keep in
// the repository; the rare shades of smoothed letters go to the nearest.
bool SaveSmall(const QImage& picture, const fs::path& file) {
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) ++counts[line[x]];
    }
    std::vector<std::pair<int, QRgb>> byCount;
    for (const auto& [color, count] : counts) byCount.push_back({count, color});
    std::sort(byCount.rbegin(), byCount.rend());
    QList<QRgb> table;
    for (std::size_t i = 0; i < byCount.size() && i < 256; ++i) table.push_back(byCount[i].second);
    QImage small = image.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
    return small.save(QString::fromStdString(file.string()), "PNG", 0);
}

// A window's picture under a plain title bar, as a window manager frames
// it: a caption the window is too narrow for shows cut.
bool SaveFramed(QWidget* window, const fs::path& file) {
    QPixmap inside = window->grab();
    qreal ratio = inside.devicePixelRatio();
    QFont font = window->font();
    font.setBold(true);
    QFontMetrics fm(font);
    int bar = fm.height() + 8;
    QPixmap framed(QSize(window->width(), window->height() + bar) * ratio);
    framed.setDevicePixelRatio(ratio);
    framed.fill(QColor(0x3c, 0x4a, 0x5e));
    QPainter painter(&framed);
    painter.drawPixmap(0, bar, inside);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The close box on the right, the caption in what is left.
    int box = bar - 8;
    painter.drawRect(window->width() - box - 6, 4, box, box);
    painter.drawLine(window->width() - box - 3, 7, window->width() - 9, box + 1);
    painter.drawLine(window->width() - 9, 7, window->width() - box - 3, box + 1);
    QRect room(8, 0, window->width() - box - 22, bar);
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                     fm.elidedText(window->windowTitle(), Qt::ElideMiddle, room.width()));
    painter.end();
    return SaveSmall(framed.toImage(), file);
}

bool SaveMessageBox(const std::string& text, const char* caption, UINT style,
                    const fs::path& file) {
    std::unique_ptr<QDialog> box =
        platform_internal::BuildMessageBox(nullptr, QString::fromStdString(text), caption, style);
    box->show();
    QApplication::processEvents();
    bool saved = SaveFramed(box.get(), file);
    box->hide();
    return saved;
}

// Every dialog through the program's commands (a template the tour does
// not reach is built bare), and the message boxes; faults in what they
// show are reported.
bool DialogShots(HWND window, const fs::path& out) {
    bool ok = true;
    std::set<std::string> saved;
    auto shoot = [&](HWND dialog) {
        for (const std::string& fault : UnfitTexts(dialog))
            std::fprintf(stderr, "docshots: %s\n", fault.c_str());
        if (!saved.insert(dialog->templateName).second) return;
        ok = SaveFramed(dialog->widget, out / (dialog->templateName + ".png")) && ok;
    };
    TourDialogs(window, shoot);
    for (const DialogTemplate* t : AllDialogTemplates()) {
        if (saved.count(t->name)) continue;
        TestDriver::OnDialog(t->name, [&](HWND dialog) {
            shoot(dialog);
            EndDialog(dialog, 0);
        });
        DialogBox(t->name.c_str(), window, nullptr, 0);
    }
    std::string path = (fs::current_path() / "films-of-the-seventies" / "second-shelf" /
                        "cassettes-recorded-from-television" / "lumidata.dat")
                           .string();
    struct Sample {
        const char* file;
        std::string text;
        const char* caption;
        UINT style;
    } samples[] = {
        {"msgbox-open-error", "Error 36 opening " + path + ".", "FileRecords()",
         MB_ICONHAND | MB_OK},
        {"msgbox-cannot-create", "Cannot create " + path + "?", "EditFile", MB_ICONHAND | MB_OK},
        {"msgbox-long-name",
         "Error 2 opening " +
             (fs::current_path() /
              "Spielfilme_der_siebziger_Jahre_aus_dem_Fernsehen_aufgenommen_zweites_Regal.dat")
                 .string() +
             ".",
         "MainWndProc()", MB_ICONHAND | MB_OK},
        {"msgbox-short-caption", "Cannot open base file", "TranslateCaseDlg()",
         MB_ICONEXCLAMATION | MB_OK},
        {"msgbox-question", "Save current changes : " + path, "File Change Requested",
         MB_ICONQUESTION | MB_YESNOCANCEL},
    };
    for (const Sample& s : samples)
        ok = SaveMessageBox(s.text, s.caption, s.style, out / (std::string(s.file) + ".png")) && ok;
    return ok;
}

// The desktop's look: a dark palette and a large font.
bool LookShots(const fs::path& out) {
    TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
    HWND window = CreateMainWindow(true, SW_SHOWNORMAL);
    if (!window) return false;
    TestDriver::DrainPostedMessages();
    TestDriver::SetClientSize(window, 1180, 18 * SessionOf<Session>(window).TheView.lineHeight);
    SendMessage(window, WM_LBUTTONDOWN, 0,
                MAKELPARAM(10, 8 * SessionOf<Session>(window).TheView.lineHeight + 2));
    bool ok = TestDriver::SaveScreenshot(window, (out / "main-dark-18pt.png").string());
    TestDriver::OnDialog(kACDTemplate, [&](HWND dialog) {
        TestDriver::OnDialog(kSubjectTemplate, [&](HWND box) {
            TestDriver::Click(box, IDC_CHOICE_FIRST + 3);
            ok = SaveFramed(box->widget, out / "field-dark-18pt.png") && ok;
            EndDialog(box, 0);
        });
        TestDriver::Click(dialog, IDC_ACD_SUBJECT_CHECK);
        EndDialog(dialog, 0);
    });
    SendMessage(window, WM_COMMAND, IDM_CHANGE, 0);
    TestDriver::DrainPostedMessages();
    ok = SaveMessageBox("Save current changes : " + (fs::current_path() / "lumidata.dat").string(),
                        "File Change Requested", MB_ICONQUESTION | MB_YESNOCANCEL,
                        out / "msgbox-dark-18pt.png") &&
         ok;
    DestroyWindow(window);
    TestDriver::DrainPostedMessages();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    bool dialogs = argc == 4 && std::string(argv[1]) == "--dialogs";
    bool look = argc == 4 && std::string(argv[1]) == "--look";
    if (argc != 3 && !dialogs && !look) {
        std::fprintf(stderr,
                     "usage: docshots <lumidemo.dat> <output folder>\n"
                     "       docshots --dialogs <lumidemo.dat> <output folder>\n"
                     "       docshots --look <lumidemo.dat> <output folder>\n");
        return 2;
    }
    fs::path demo = fs::absolute(argv[argc - 2]);
    fs::path out = fs::absolute(argv[argc - 1]);
    fs::create_directories(out);
    fs::path work = fs::temp_directory_path() / "lumitape-docshots";
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy_file(demo, work / "lumidemo.dat");
    fs::current_path(work);

    // Headless unless told otherwise, also when CTest lists the tests; the
    // dialogs on a desktop of 1280 by 900 at whatever scale.
    bool ownScreen = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (ownScreen) {
        int scale = std::max(1, qEnvironmentVariableIntValue("QT_SCALE_FACTOR"));
        fs::path screen = work / "screen.json";
        std::ofstream(screen) << R"({"screens": [{"name": "docshots", "x": 0, "y": 0, "width": )"
                              << 1280 * scale << R"(, "height": )" << 900 * scale
                              << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.c_str());
    }
    QApplication app(argc, argv);
    TestDriver::Install();
    if (look) {
        QApplication::setPalette(DarkDesktopPalette());
        QFont font = QApplication::font();
        font.setPointSize(18);
        QApplication::setFont(font);
        bool ok = LookShots(out);
        fs::current_path(out);
        fs::remove_all(work);
        if (!ok) std::fprintf(stderr, "docshots: a screenshot could not be written\n");
        return ok ? 0 : 1;
    }
    if (dialogs) {
        TestDriver::OnDialog(kAboutTemplate, [](HWND box) { EndDialog(box, 1); });
        HWND window = CreateMainWindow(true, SW_SHOWNORMAL);
        if (!window) return 1;
        TestDriver::DrainPostedMessages();
        bool ok = DialogShots(window, out);
        DestroyWindow(window);
        TestDriver::DrainPostedMessages();
        fs::current_path(out);
        fs::remove_all(work);
        // The same at twice the scale, which takes a program of its own.
        if (ok && qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
            qputenv("QT_SCALE_FACTOR", "2");
            if (ownScreen) qunsetenv("QT_QPA_PLATFORM");
            ok = QProcess::execute(QCoreApplication::applicationFilePath(),
                                   {"--dialogs", QString::fromStdString(demo.string()),
                                    QString::fromStdString((out / "x2").string())}) == 0;
        }
        if (!ok) std::fprintf(stderr, "docshots: a screenshot could not be written\n");
        return ok ? 0 : 1;
    }
    TestDriver::OnDialog(kAboutTemplate, [&](HWND box) {
        SendMessage(box, WM_TIMER, 1, 0);
        TestDriver::SaveScreenshot(box, (out / "about.png").string());
        EndDialog(box, 1);
    });
    HWND window = CreateMainWindow(true, SW_SHOWNORMAL);
    if (!window) return 1;
    TestDriver::DrainPostedMessages();
    TestDriver::SetClientSize(window, 820, 36 * SessionOf<Session>(window).TheView.lineHeight);

    // A selected record shows in the menu bar.
    SendMessage(window, WM_LBUTTONDOWN, 0,
                MAKELPARAM(10, 8 * SessionOf<Session>(window).TheView.lineHeight + 2));
    bool ok = TestDriver::SaveScreenshot(window, (out / "main-long.png").string());

    SendMessage(window, WM_COMMAND, IDM_SHORTFORMAT, 0);
    SendMessage(window, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
    ok = TestDriver::SaveScreenshot(window, (out / "main-short.png").string()) && ok;

    TestDriver::OnDialog(kShowRecordTemplate, [&](HWND dialog) {
        ok = TestDriver::SaveScreenshot(dialog, (out / "show-record.png").string()) && ok;
        EndDialog(dialog, 1);
    });
    SendMessage(window, WM_RBUTTONDOWN, 0,
                MAKELPARAM(10, 3 * SessionOf<Session>(window).TheView.lineHeight + 2));

    // The edit dialog on the selected record, and one of its choice boxes.
    TestDriver::OnDialog(kACDTemplate, [&](HWND dialog) {
        ok = TestDriver::SaveScreenshot(dialog, (out / "acd-change.png").string()) && ok;
        TestDriver::OnDialog(kFormatTemplate, [&](HWND box) {
            TestDriver::Click(box, IDC_CHOICE_FIRST + 2);
            ok = TestDriver::SaveScreenshot(box, (out / "choice-format.png").string()) && ok;
            EndDialog(box, 0);
        });
        TestDriver::Click(dialog, IDC_ACD_FORMAT_CHECK);
        EndDialog(dialog, 0);
    });
    SendMessage(window, WM_COMMAND, IDM_CHANGE, 0);

    // The preview of an import of a film list in another program's form:
    // its columns and values mapped, a title the catalog has, a title cut
    // to fit, and a row that breaks the field rules. The genre chosen shows
    // the subjects it could be given.
    std::ofstream(work / "films.csv", std::ios::binary)
        << "Name;Release Date;Directed by;Runtime;MPAA Rating;Genre;Shelf\r\n"
           "The Quiet Man;Jun 6 1952;John Ford;2h 9m;Not Rated;Romantic Comedy;top\r\n"
           "Paris, Texas;1984-08-24;Wim Wenders;145;R;Drama;top\r\n"
           "Metropolis;19x7;Fritz Lang;153;Not Rated;Science Fiction;\r\n"
           "Rocky;Dec 3 1976;John G. Avildsen;120;PG;Drama;\r\n"
           "The Assassination of Jesse James by the Coward Robert Ford;2007;Andrew "
           "Dominik;160;R;Western;\r\n"
           "Nosferatu;1922;F. W. Murnau;94;Not Rated;Horror;bottom\r\n";
    TestDriver::OnDialog(kImportCsvFileTemplate, [](HWND box) {
        TestDriver::Type(box, IDC_FILE_NAME, "films.csv");
        TestDriver::Click(box, IDOK);
    });
    TestDriver::OnDialog(kImportCsvTemplate, [&](HWND dialog) {
        const int drama = ListFindString(dialog, IDC_CSV_VALUES, -1, "Genre: Drama");
        if (drama >= 0) TestDriver::ChooseListLine(dialog, IDC_CSV_VALUES, drama);
        ok = TestDriver::SaveScreenshot(dialog, (out / "csv-import.png").string()) && ok;
        EndDialog(dialog, 0);
    });
    SendMessage(window, WM_COMMAND, IDM_IMPORTCSV, 0);

    // The statistics of the demonstration catalog, on their first chart.
    TestDriver::OnDialog(kStatisticsTemplate, [&](HWND dialog) {
        ok = TestDriver::SaveScreenshot(dialog, (out / "statistics.png").string()) && ok;
        EndDialog(dialog, 0);
    });
    SendMessage(window, WM_COMMAND, IDM_STATISTICS, 0);

    DestroyWindow(window);
    TestDriver::DrainPostedMessages();
    fs::current_path(out);
    fs::remove_all(work);
    if (!ok) std::fprintf(stderr, "docshots: a screenshot could not be written\n");
    return ok ? 0 : 1;
}
