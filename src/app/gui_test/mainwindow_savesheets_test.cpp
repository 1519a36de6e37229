// "Uložit listy jako…": the sheets of the last compute run saved as a GIS
// file in each format the dialog offers, read back through GDAL; a save
// that fails; the real dialog's filters and the extension they add.

#include <algorithm>
#include <memory>
#include <set>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "app/gui_test/guitest.h"
#include "app/sheetssave.h"
#include "document/test_fulldisk.h"

using guitest::Action;
using guitest::Check;
using guitest::Edit;
using guitest::Menu;
using guitest::ReportLines;
using guitest::Shown;

namespace {

// Opens for reading only. GDAL takes file names as UTF-8, hence the conversion. The result is null
// when no driver can read the file, so callers check it before use. Layers and their spatial
// references belong to the dataset, so it has to stay in scope while they are used.
GDALDatasetUniquePtr OpenVector(const QString& path)
{
    return GDALDatasetUniquePtr(GDALDataset::Open(path.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
}

// The code of the coordinate system's root node, such as "5514". A layer without a coordinate
// system, or with one that names no authority code, gives an empty string, so a comparison with an
// expected code fails instead of crashing.
QString AuthorityCode(OGRLayer* layer)
{
    const OGRSpatialReference* srs = layer->GetSpatialRef();
    return srs && srs->GetAuthorityCode(nullptr) ? QString::fromLatin1(srs->GetAuthorityCode(nullptr)) : QString();
}

/// The designations named in the report's sheet lines: every tab-separated
/// field of a line after its first.
std::set<QString> DesignationsInReport(const QStringList& lines)
{
    // A superset of the designations: other tabbed values of the report land here too, so the set
    // serves for membership checks or is filtered by a pattern. A line "a\tb\tc" adds "b" and "c";
    // a line without a tab adds nothing.
    std::set<QString> fields;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        for (int i = 1; i < parts.size(); ++i)
            fields.insert(parts[i].trimmed());
    }
    return fields;
}

} // namespace

// Drives the save command of a real main window and reads the written files back. Qt Test calls
// init() before each test slot and cleanup() after it, so each test starts with an empty folder,
// fresh scripted prompts and dialogs and a new window. A test queues its answers, triggers an
// action, checks which prompts were shown and then opens the result. Because prompts->shown
// accumulates, tests empty it between steps, and computeSomething() fails if anything is left in
// it.
class MainWindowSaveSheetsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void nothingToSaveBeforeAComputeRun();
    void savesWhatTheReportShowsLast();
    void eachFormatWrittenAndReadBack();
    void mlDesignationsWithAFullStopUnderAnyLocale();
    void failedSaveKeepsTheEarlierFileAndSaysWhy();
    void existingFileReplacedOnlyWhenAllowed();
    void fullDiskKeepsTheEarlierFileInEachFormat();
    void chosenNameTakesTheFilterExtension();
    void realDialogOffersTheFormatsAndFollowsTheFilter();

private:
    void computeSomething();

    // Holds the files of one test; destroying it removes the directory with its content.
    std::unique_ptr<QTemporaryDir> folder;
    // The path of the temporary folder, valid only as long as that folder exists.
    QDir dir;
    std::unique_ptr<guitest::ScriptedPrompts> prompts;
    std::unique_ptr<guitest::ScriptedFileDialogs> dialogs;
    std::unique_ptr<guitest::Windows> windows;
    // Not owned: it points into windows, so it is set after windows is made and cleared when
    // windows goes.
    MainWindow* window = nullptr;
};

// The scripted prompts and file dialogs are made before the windows, so that they already stand in
// when the main window is built.
void MainWindowSaveSheetsTest::init()
{
    // OpenVector() finds no driver until the drivers are registered. Repeating the call for each
    // test does no harm.
    GDALAllRegister();
    folder = std::make_unique<QTemporaryDir>();
    dir = QDir(folder->path());
    prompts = std::make_unique<guitest::ScriptedPrompts>();
    dialogs = std::make_unique<guitest::ScriptedFileDialogs>();
    windows = std::make_unique<guitest::Windows>();
    window = windows->mainWindow.get();
}

// Takes things down in the reverse of init(): the windows go first, while the scripted prompts and
// dialogs still exist to answer them, and the folder last.
void MainWindowSaveSheetsTest::cleanup()
{
    // Checked before the prompts are destroyed, since the flag lives in them.
    QVERIFY2(!prompts->unexpectedQuestion, "a question was asked that the test did not expect");
    windows.reset();
    dialogs.reset();
    prompts.reset();
    window = nullptr;
    folder.reset();
}

// The common starting point: one point and the large-scale series give six sheets and one point,
// the counts other tests compare with. A failed check in here returns from this helper only, so
// the calling test still runs on, though it is marked as failed.
void MainWindowSaveSheetsTest::computeSomething()
{
    // Six sheets of the large-scale maps around one point.
    Edit(window, "yEdit")->setText(QStringLiteral("745000"));
    Edit(window, "xEdit")->setText(QStringLiteral("1045000"));
    Check(window, "largeScaleCheck")->setChecked(true);
    guitest::Action(window, "computeAction")->trigger();
    QVERIFY(prompts->shown.empty());
}

void MainWindowSaveSheetsTest::nothingToSaveBeforeAComputeRun()
{
    QAction* save = Action(window, "saveSheetsAction");
    QVERIFY(Menu(window, "fileMenu")->actions().contains(save));
    QCOMPARE(save->text(), QStringLiteral("Uložit &listy jako…"));
    // Greyed out, its hint says why; the command itself says so as well.
    QVERIFY(!save->isEnabled());
    QVERIFY2(save->statusTip().contains(QStringLiteral("nejdříve spusťte výpočet nebo najděte list")),
             qPrintable(save->statusTip()));
    // A disabled action does not fire when triggered, so the command is called directly to reach
    // its own check.
    window->sheetsSave().saveAs();
    // Still zero, so the command gave up before it asked for a file name.
    QCOMPARE(dialogs->savedSheets, 0);
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Error);
    QVERIFY(prompts->shown[0].text.contains(QStringLiteral("nejdříve spusťte výpočet")));
    prompts->shown.clear();

    // A run that fails leaves nothing to save either.
    computeSomething();
    QVERIFY(save->isEnabled());
    // Not a number, so the run fails. The sheets of the good run just before must not stay
    // available for saving.
    Edit(window, "yEdit")->setText(QStringLiteral("74x"));
    guitest::Action(window, "computeAction")->trigger();
    prompts->shown.clear();
    QVERIFY(!save->isEnabled());
    window->sheetsSave().saveAs();
    QCOMPARE(dialogs->savedSheets, 0);
    QCOMPARE(prompts->shown.size(), size_t(1));
}

// Splits the report at the line count after the run: what stands before it belongs to the compute
// run, what follows to the found sheet. The designations read back from the file must occur in the
// second part and not in the first.
void MainWindowSaveSheetsTest::savesWhatTheReportShowsLast()
{
    QAction* save = Action(window, "saveSheetsAction");
    computeSomething();
    const qsizetype runLines = ReportLines(*window).size();

    // A found sheet after the run: the file holds its sheets (the sheet, its
    // neighbours, parent and children), none of the run's.
    guitest::AnswerNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog);
        Edit(dialog, "sheetNameEdit")->setText(QStringLiteral("Praha 7-1/41"));
        dialog->accept();
    });
    // The answer has to be queued before this, because triggering the action opens the modal
    // dialog and does not return until it is closed.
    Action(window, "findSheetAction")->trigger();
    const QStringList lines = ReportLines(*window);
    QVERIFY(lines.size() > runLines + 2);
    const QString runText = lines.mid(0, runLines).join(QLatin1Char('\n'));
    const QString foundText = lines.mid(runLines).join(QLatin1Char('\n'));
    QVERIFY(save->isEnabled());
    const QString path = dir.filePath(QStringLiteral("nalezeny.gpkg"));
    dialogs->sheetsAnswers = {path};
    save->trigger();
    QVERIFY2(prompts->shown.empty(), qPrintable(prompts->shown.empty() ? QString() : prompts->shown[0].text));
    GDALDatasetUniquePtr file = OpenVector(path);
    QVERIFY(file);
    OGRLayer* sheets = file->GetLayerByName("sheets");
    QVERIFY(sheets);
    std::set<QString> written;
    for (auto& feature : *sheets)
        written.insert(QString::fromUtf8(feature->GetFieldAsString("sheet")));
    // More than the found sheet alone, so the related sheets were written too.
    QVERIFY(written.size() > 1);
    QVERIFY(written.count(QStringLiteral("Praha 7-1/41")));
    for (const QString& designation : written) {
        QVERIFY2(foundText.contains(designation), qPrintable(designation));
        QVERIFY2(!runText.contains(designation), qPrintable(designation));
    }

    // New, Clear and Open each leave nothing to save until the next run.
    const QString report = dir.filePath(QStringLiteral("vypis.txt"));
    // Gives the report a real file on disk, which the Open command in the loop below reads back.
    dialogs->saveAnswers = {report};
    QVERIFY(window->document().saveAs());
    for (const char* command : {"newAction", "clearAction", "openAction"}) {
        computeSomething();
        QVERIFY2(save->isEnabled(), command);
        // The run's lines are not saved: New and Open ask, and are told No.
        prompts->answers = {QMessageBox::No};
        // Set in each round, but only openAction asks for a file to open; the count after the loop
        // confirms that this happened once.
        dialogs->openAnswers = {report};
        Action(window, command)->trigger();
        QVERIFY2(!save->isEnabled(), command);
        QVERIFY2(save->statusTip().contains(QStringLiteral("Nový, Vymazat nebo Otevřít")), command);
        // The next round's computeSomething() expects no prompts, so the question shown in this
        // one is dropped.
        prompts->shown.clear();
    }
    QCOMPARE(dialogs->opened, 1);
}

// Runs the same six sheets and one point through seven formats. Six share a table, because they
// differ only in layer names, field names, coordinate system and whether the points go to a second
// file; DXF has no such fields and is checked entity by entity.
void MainWindowSaveSheetsTest::eachFormatWrittenAndReadBack()
{
    computeSomething();
    const std::set<QString> reported = DesignationsInReport(ReportLines(*window));
    struct Case {
        const char* name;          ///< the file chosen
        const char* pointsFile;    ///< where the points layer is: "" in the same file
        const char* sheetsLayer;   ///< "" for the file's only layer
        const char* sheetField;    ///< the designation's field
        const char* epsg;          ///< the coordinate system the file says, "" for none
    };
    const Case cases[] = {
        {"gpkg/listy.gpkg", "", "sheets", "sheet", "5514"},
        {"shp/listy.shp", "shp/listy_points.shp", "", "sheet", "5514"},
        {"kml/listy.kml", "", "sheets", "Name", "4326"},
        {"fgb/listy.fgb", "fgb/listy_points.fgb", "", "sheet", "5514"},
        {"geojson/listy.geojson", "geojson/listy_points.geojson", "", "sheet", "4326"},
        {"csv/listy.csv", "csv/listy_points.csv", "", "sheet", ""},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        // Saving into a folder that does not exist fails, so it is made first. One folder per
        // format also keeps companion files, such as those of a shapefile, apart.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        dialogs->sheetsAnswers = {path};
        Action(window, "saveSheetsAction")->trigger();
        QVERIFY2(prompts->shown.empty(), qPrintable(prompts->shown.empty() ? QString() : prompts->shown[0].text));

        GDALDatasetUniquePtr file = OpenVector(path);
        QVERIFY2(file, c.name);
        // The layer is looked up by name where one file holds both sheets and points, and taken as
        // the first one where the format keeps a single layer per file.
        OGRLayer* sheets = *c.sheetsLayer ? file->GetLayerByName(c.sheetsLayer) : file->GetLayer(0);
        QVERIFY2(sheets, c.name);
        std::set<QString> written;
        for (auto& feature : *sheets) {
            const OGRGeometry* geometry = feature->GetGeometryRef();
            // wkbFlatten drops the Z and M variants, so a polygon with heights still counts as a
            // polygon.
            QVERIFY2(geometry && wkbFlatten(geometry->getGeometryType()) == wkbPolygon, c.name);
            written.insert(QString::fromUtf8(feature->GetFieldAsString(c.sheetField)));
        }
        // The names are collected in a set, so six means six different designations: a sheet
        // written twice would not make up for a missing one.
        QCOMPARE(written.size(), size_t(6));
        for (const QString& designation : written)
            QVERIFY2(reported.count(designation), qPrintable(designation + QLatin1String(" in ") + c.name));
        // The CSV case has no code to compare, so the check is left out for it.
        if (*c.epsg)
            QCOMPARE(AuthorityCode(sheets), QString::fromLatin1(c.epsg));

        // Declared outside the choice of layer below, because the points layer belongs to this
        // dataset and would dangle if it were closed earlier.
        GDALDatasetUniquePtr pointsFile = *c.pointsFile ? OpenVector(dir.filePath(QString::fromLatin1(c.pointsFile)))
                                                        : GDALDatasetUniquePtr();
        OGRLayer* points = *c.pointsFile ? (pointsFile ? pointsFile->GetLayer(0) : nullptr)
                                         : file->GetLayerByName("points");
        QVERIFY2(points, c.name);
        QCOMPARE(points->GetFeatureCount(), GIntBig(1));
        // GetNextFeature hands the feature over to the caller, hence the owning pointer.
        std::unique_ptr<OGRFeature> point(points->GetNextFeature());
        QVERIFY(point && point->GetGeometryRef());
        QCOMPARE(wkbFlatten(point->GetGeometryRef()->getGeometryType()), wkbPoint);
    }

    // DXF: a closed polyline in plane coordinates and the designation as a
    // text for each sheet, on the series' layer; the point on "points".
    const QString dxf = dir.filePath(QStringLiteral("listy.dxf"));
    dialogs->sheetsAnswers = {dxf};
    Action(window, "saveSheetsAction")->trigger();
    QVERIFY(prompts->shown.empty());
    GDALDatasetUniquePtr drawing = OpenVector(dxf);
    QVERIFY(drawing);
    std::set<QString> texts;
    int frames = 0;
    int points = 0;
    // The DXF reader gives its entities in one layer, so they are told apart by their Layer field
    // and geometry: first what lies on "points", then line strings as sheet frames, and the rest
    // as the designation texts.
    for (auto& entity : *drawing->GetLayer(0)) {
        const QString layer = QString::fromUtf8(entity->GetFieldAsString("Layer"));
        const OGRGeometry* geometry = entity->GetGeometryRef();
        QVERIFY(geometry);
        if (layer == QLatin1String("points")) {
            ++points;
        } else if (wkbFlatten(geometry->getGeometryType()) == wkbLineString) {
            QCOMPARE(layer, QStringLiteral("largescale"));
            const OGRLineString* line = geometry->toLineString();
            QVERIFY(line->get_IsClosed());
            // Plane coordinates of the point's surroundings (E = -Y, N = -X).
            QVERIFY(line->getX(0) < -740000 && line->getX(0) > -750000);
            ++frames;
        } else {
            texts.insert(QString::fromUtf8(entity->GetFieldAsString("Text")));
        }
    }
    QCOMPARE(frames, 6);
    QCOMPARE(points, 1);
    QCOMPARE(texts.size(), size_t(6));
    for (const QString& designation : texts)
        QVERIFY2(reported.count(designation), qPrintable(designation));
    // Six formats from the table and the DXF: one dialog for each save.
    QCOMPARE(dialogs->savedSheets, 7);
}

void MainWindowSaveSheetsTest::mlDesignationsWithAFullStopUnderAnyLocale()
{
    // The ML sheets of one point: the report writes them with the locale's
    // decimal mark, a data file with a full stop, as the command line does,
    // so that files saved on two machines join.
    Edit(window, "yEdit")->setText(QStringLiteral("743210"));
    Edit(window, "xEdit")->setText(QStringLiteral("1043210"));
    Check(window, "sjtskSheetsCheck")->setChecked(true);
    guitest::Action(window, "computeAction")->trigger();
    QVERIFY(prompts->shown.empty());
    // The same system locale that the report is expected to follow; everything below is built from
    // its decimal mark, so the test holds under a comma as well as a full stop.
    const QString decimal = QLocale::system().decimalPoint();
    // Both places marked %1 are filled by the one arg() call. The mark is escaped because a bare
    // full stop in a pattern would match any character. With a comma, "743,175-1044,100" matches,
    // while a name without two decimal numbers does not.
    const QRegularExpression ml(QStringLiteral("^\\d+%1\\d+-\\d+%1\\d+$")
                                    .arg(QRegularExpression::escape(decimal)));
    std::set<QString> expected;
    // Turns the report's spelling into the one expected in the file: "743,175-1044,100" becomes
    // "743.175-1044.100". Where the locale already uses a full stop the replacement changes
    // nothing.
    for (const QString& designation : DesignationsInReport(ReportLines(*window)))
        if (ml.match(designation).hasMatch())
            expected.insert(QString(designation).replace(decimal, QStringLiteral(".")));
    // Without this, an empty expectation would match a file with no ML sheets and the test would
    // prove nothing.
    QVERIFY2(!expected.empty(), "the report names no ML sheet");

    struct Case {
        const char* name;
        const char* sheetsLayer;  ///< "" for the file's only layer
        const char* sheetField;
    };
    const Case cases[] = {
        {"ml.gpkg", "sheets", "sheet"},
        {"ml.kml", "sheets", "Name"},
        {"ml.csv", "", "sheet"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        dialogs->sheetsAnswers = {path};
        Action(window, "saveSheetsAction")->trigger();
        QVERIFY2(prompts->shown.empty(), qPrintable(prompts->shown.empty() ? QString() : prompts->shown[0].text));
        GDALDatasetUniquePtr file = OpenVector(path);
        QVERIFY2(file, c.name);
        OGRLayer* sheets = *c.sheetsLayer ? file->GetLayerByName(c.sheetsLayer) : file->GetLayer(0);
        QVERIFY2(sheets, c.name);
        std::set<QString> written;
        for (auto& feature : *sheets) {
            const QString designation = QString::fromUtf8(feature->GetFieldAsString(c.sheetField));
            // Commas are let through on purpose: a designation written with the wrong mark then
            // shows up as a difference instead of being filtered out.
            if (designation.contains(QLatin1Char('.')) || designation.contains(QLatin1Char(',')))
                written.insert(designation);
        }
        // Sets iterate in sorted order, so equal sets give equal strings, and a failed comparison
        // prints both lists in full.
        const auto joined = [](const std::set<QString>& names) {
            return QStringList(names.begin(), names.end()).join(QLatin1Char(' '));
        };
        QCOMPARE(joined(written), joined(expected));
    }

    // A found ML sheet, its neighbours, parent and children likewise.
    const QString found = QStringLiteral("743%175-1044%100").arg(decimal);
    // The name is typed with the locale's mark, as a user would, while the file read back below
    // must hold no comma.
    guitest::AnswerNextModal([found](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog);
        Edit(dialog, "sheetNameEdit")->setText(found);
        dialog->accept();
    });
    Action(window, "findSheetAction")->trigger();
    QVERIFY2(prompts->shown.empty(), qPrintable(prompts->shown.empty() ? QString() : prompts->shown[0].text));
    const QString path = dir.filePath(QStringLiteral("nalezeny-ml.gpkg"));
    dialogs->sheetsAnswers = {path};
    Action(window, "saveSheetsAction")->trigger();
    QVERIFY2(prompts->shown.empty(), qPrintable(prompts->shown.empty() ? QString() : prompts->shown[0].text));
    GDALDatasetUniquePtr file = OpenVector(path);
    QVERIFY(file);
    int mlSheets = 0;
    for (auto& feature : *file->GetLayerByName("sheets")) {
        const QString designation = QString::fromUtf8(feature->GetFieldAsString("sheet"));
        QVERIFY2(!designation.contains(QLatin1Char(',')), qPrintable(designation));
        // Adds one for each designation with a full stop; the final check wants at least two, so
        // the found sheet alone is not enough.
        mlSheets += designation.contains(QLatin1Char('.'));
    }
    QVERIFY(mlSheets > 1);
}

// Three saves that cannot succeed, each for another reason. Each must show an error naming the
// file and giving a reason, leave an earlier file as it was and leave nothing new in the folder.
void MainWindowSaveSheetsTest::failedSaveKeepsTheEarlierFileAndSaysWhy()
{
    computeSomething();
    struct Case {
        QString path;
        bool earlierFile;
    };
    // A folder that does not exist; a name the folder takes but not the
    // temporary file written beside it first; a name of no format.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing/folder/listy.gpkg")), false},
        {dir.filePath(QString(248, u'x') + QStringLiteral(".gpkg")), true},
        {dir.filePath(QStringLiteral("listy.txt")), false},
    };
    for (const Case& c : cases) {
        if (c.earlierFile)
            guitest::WriteFile(c.path, "earlier\n");
        // Needed only where an earlier file exists and the replace question comes. What is not
        // used is cleared after the save, so it cannot answer a question in the next case.
        prompts->answers = {QMessageBox::Yes};
        dialogs->sheetsAnswers = {c.path};
        Action(window, "saveSheetsAction")->trigger();
        prompts->answers.clear();
        // Looked up by kind and not by position, since the replace question may stand before the
        // error.
        const auto error = std::find_if(prompts->shown.begin(), prompts->shown.end(),
                                        [](const Shown& s) { return s.kind == Shown::Error; });
        QVERIFY2(error != prompts->shown.end(), qPrintable(c.path));
        // The fixed words around the path take 34 characters, so the limit of 40 checked next
        // demands a reason of at least seven characters.
        QVERIFY2(error->text.startsWith(QStringLiteral("Listy nelze uložit do souboru '%1': ").arg(c.path)),
                 qPrintable(error->text));
        // The reason follows the name.
        QVERIFY2(error->text.size() > c.path.size() + 40, qPrintable(error->text));
        if (c.earlierFile)
            QCOMPARE(guitest::ReadFile(c.path), QByteArray("earlier\n"));
        prompts->shown.clear();
    }
    // Nothing left beside the files.
    const QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed. The one name expected is the file the test wrote itself: 248 letters and ".gpkg"
    // make 253 characters, just under the usual limit of 255, which leaves little room for a
    // longer temporary name.
    QCOMPARE(left, QStringList{QString(248, u'x') + QStringLiteral(".gpkg")});
}

void MainWindowSaveSheetsTest::existingFileReplacedOnlyWhenAllowed()
{
    computeSomething();
    const QString path = dir.filePath(QStringLiteral("listy.gpkg"));
    guitest::WriteFile(path, "earlier\n");
    prompts->answers = {QMessageBox::No};
    dialogs->sheetsAnswers = {path};
    Action(window, "saveSheetsAction")->trigger();
    // The question is the only prompt: declining is not reported as an error.
    QCOMPARE(prompts->shown.size(), size_t(1));
    QCOMPARE(prompts->shown[0].kind, Shown::Question);
    QCOMPARE(guitest::ReadFile(path), QByteArray("earlier\n"));
    prompts->shown.clear();

    prompts->answers = {QMessageBox::Yes};
    dialogs->sheetsAnswers = {path};
    Action(window, "saveSheetsAction")->trigger();
    // Again only the question, so a successful save shows no message. That the file now opens with
    // six sheets shows that the plain text in it was really replaced.
    QCOMPARE(prompts->shown.size(), size_t(1));
    GDALDatasetUniquePtr file = OpenVector(path);
    QVERIFY(file && file->GetLayerByName("sheets"));
    QCOMPARE(file->GetLayerByName("sheets")->GetFeatureCount(), GIntBig(6));
    // The next dialog opens where the file went.
    dialogs->sheetsAnswers = {QString()};
    Action(window, "saveSheetsAction")->trigger();
    QCOMPARE(dialogs->lastFolder, QFileInfo(path).absolutePath());
}

// Two fill levels by seven formats make fourteen cases, each on a disk of its own, so that what
// one save leaves behind cannot affect the next.
void MainWindowSaveSheetsTest::fullDiskKeepsTheEarlierFileInEachFormat()
{
    computeSomething();
    // Nothing free at all, and a little that the file outgrows on the way.
    for (const qsizetype leave : {qsizetype(0), qsizetype(3000)}) {
        for (const char* extension : {"gpkg", "shp", "dxf", "kml", "fgb", "geojson", "csv"}) {
            kladomer::test::FullDisk disk;
            // Where the small disk cannot be mounted the test is skipped with the reason, not
            // failed.
            if (!disk.mounted())
                QSKIP(qPrintable(disk.reason));
            const QString name = QStringLiteral("listy.") + QLatin1String(extension);
            QVERIFY(disk.put(name, "earlier\n"));
            // Filled after the earlier file is put there; the other way round there might be no
            // room for it.
            QVERIFY(disk.fill(leave));
            prompts->answers = {QMessageBox::Yes};
            dialogs->sheetsAnswers = {disk.path(name)};
            QVERIFY(!window->sheetsSave().saveAs());
            const QString context = name + QStringLiteral(", ") + QString::number(leave);
            // First the replace question, answered Yes, then the error; the index used below
            // relies on that order.
            QCOMPARE(prompts->shown.size(), size_t(2));
            QCOMPARE(prompts->shown[1].kind, Shown::Error);
            QVERIFY2(prompts->shown[1].text.contains(disk.path(name)), qPrintable(context));
            QVERIFY2(guitest::ReadFile(disk.path(name)) == "earlier\n", qPrintable(context));
            // Only the earlier file may remain: no temporary file, and none of the companions that
            // some formats write.
            QCOMPARE(disk.files(), QStringList{name});
            prompts->shown.clear();
        }
    }
}

void MainWindowSaveSheetsTest::chosenNameTakesTheFilterExtension()
{
    const QStringList filters = kladomer::SheetsDialogFilters();
    // Finds the filter whose pattern list starts with the extension. "geojson" finds "(*.geojson
    // *.json)", while "json" would find nothing, since it is not the first pattern. An unknown
    // extension gives an empty string, which the loop below rejects.
    const auto filter = [&](const char* extension) {
        for (const QString& f : filters)
            if (f.contains(QLatin1String("(*.") + QLatin1String(extension)))
                return f;
        return QString();
    };
    struct Case {
        const char* chosen;
        const char* filter;
        const char* saved;
    };
    const Case cases[] = {
        {"/d/listy", "gpkg", "/d/listy.gpkg"},
        {"/d/listy", "dxf", "/d/listy.dxf"},
        {"/d/Praha 7.1", "shp", "/d/Praha 7.1.shp"},  // a dot of the name's own
        {"/d/listy.kml", "gpkg", "/d/listy.kml"},     // the typed extension says the format
        {"/d/listy.GPKG", "csv", "/d/listy.GPKG"},
        {"/d/listy.json", "geojson", "/d/listy.json"},
        {"/d/listy.txt", "fgb", "/d/listy.txt.fgb"},
    };
    for (const Case& c : cases) {
        QVERIFY2(!filter(c.filter).isEmpty(), c.filter);
        // An extension is added only when the name does not already end in that of an offered
        // format, in either case of letters: "listy.GPKG" stays as it is even under the CSV
        // filter, but "listy.txt" becomes "listy.txt.fgb".
        QCOMPARE(kladomer::SheetsFileNameFor(QString::fromUtf8(c.chosen), filter(c.filter)),
                 QString::fromUtf8(c.saved));
    }
}

void MainWindowSaveSheetsTest::realDialogOffersTheFormatsAndFollowsTheFilter()
{
    computeSomething();
    // Takes the scripted dialogs out, so that the command opens the program's real save dialog.
    kladomer::FileDialogs::install(nullptr);
    // Puts the scripted dialogs back on every way out, including a check that fails and returns
    // early.
    const auto restore = qScopeGuard([this] { kladomer::FileDialogs::install(dialogs.get()); });
    const QString place = dir.filePath(QStringLiteral("real"));
    QVERIFY(QDir().mkpath(place));
    QStringList filters;
    QString initial;
    guitest::AnswerNextModal([&](QWidget* modal) {
        // A failed check returns from this handler at once. Without the guard the dialog would
        // then stay open and saveAs() would not return.
        const auto closeAnyway = qScopeGuard([modal] {
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog);
        filters = dialog->nameFilters();
        initial = dialog->selectedNameFilter();
        dialog->setDirectory(place);
        // GeoPackage, the first filter, chosen from the list of types.
        auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        QVERIFY(types);
        types->setFocus();
        // Steps up from the preselected type to the first one: GeoJSON is the sixth entry, index
        // 5, so five key presses. Keys are used because a combo box emits its activated signal for
        // user input, not for setCurrentIndex(), and the file dialog follows that signal.
        for (int i = types->currentIndex(); i > 0; --i)
            QTest::keyClick(types, Qt::Key_Up);
        QVERIFY(dialog->selectedNameFilter().contains(QLatin1String("*.gpkg")));
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(nameField);
        nameField->setText(QStringLiteral("listy"));
        // QFileDialog declares accept() protected, but it is public in QDialog; the call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
        QVERIFY2(!dialog->isVisible(), "the save dialog did not close with the typed name");
    });
    // Runs the dialog and the handler above before it returns, so the captured filters and the
    // preselected one are filled in by the time they are compared.
    QVERIFY(window->sheetsSave().saveAs());
    QCOMPARE(filters, (QStringList{
                          QStringLiteral("GeoPackage, S-JTSK – EPSG:5514 (*.gpkg)"),
                          QStringLiteral("Shapefile, S-JTSK – EPSG:5514 (*.shp)"),
                          QStringLiteral("DXF, S-JTSK – EPSG:5514 (*.dxf)"),
                          QStringLiteral("KML, WGS 84 – EPSG:4326 (*.kml)"),
                          QStringLiteral("FlatGeobuf, S-JTSK – EPSG:5514 (*.fgb)"),
                          QStringLiteral("GeoJSON, WGS 84 – EPSG:4326 (*.geojson *.json)"),
                          QStringLiteral("CSV, WGS 84 – EPSG:4326 (*.csv)"),
                      }));
    QCOMPARE(initial, QStringLiteral("GeoJSON, WGS 84 – EPSG:4326 (*.geojson *.json)"));
    // Only "listy" was typed, so the extension in this name comes from the chosen filter. The
    // layer's code then confirms that the content follows that filter too, and not the GeoJSON one
    // selected at first.
    GDALDatasetUniquePtr file = OpenVector(QDir(place).filePath(QStringLiteral("listy.gpkg")));
    QVERIFY(file);
    QVERIFY(file->GetLayerByName("sheets"));
    QCOMPARE(AuthorityCode(file->GetLayerByName("sheets")), QStringLiteral("5514"));
}

KLADOMER_GUI_TEST_MAIN(MainWindowSaveSheetsTest)
#include "mainwindow_savesheets_test.moc"
