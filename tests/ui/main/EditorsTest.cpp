// The editors that no command opens (firm details, report logo, system assumptions) and the main
// window's operations that open them and the other windows no command reaches.

#include "tests/ui/main/MainWindowFixture.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/Globals.h"
#include "core/modMain.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "report/ReportEngine.h"
#include "report/workbook/Workbook.h"
#include "runtime/app/AppInfo.h"
#include "tests/ui/Screenshot.h"
#include "tests/ui/SelectorPick.h"
#include "ui/main/PlanEntryWindowPort.h"
#include "ui/main/frmLogoSettings.h"
#include "ui/main/frmSystemAssumptions.h"
#include "ui/main/frmUserDetails.h"
#include "ui/outside/RecordSelectorDialog.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace uitest {
namespace {

using rt::ui::Answer;

// A small picture file in the given format; Qt writes BMP, JPEG and PNG.
QByteArray Picture(const char* format, QColor colour = QColor(31, 56, 100)) {
    QImage image(24, 12, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A real PNG of 20,000 x 20,000 pixels, one bit each: small on disc, far beyond what the decoder takes.
QByteArray HugePng() {
    QImage image(20000, 20000, QImage::Format_Mono);
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The front sheet as a report run writes it, for the plan object as it stands.
class FrontSheetEngine : public ReportEngine {
public:
    using ReportEngine::CreateFrontSheet;
    using ReportEngine::ExcelApp;
    using ReportEngine::OpenReportTemplate;
};

struct FakePlanEntry : ui::PlanEntryWindowPort {
    explicit FakePlanEntry(EventLog& log) : log(log) {}
    bool Start(int mode) override {
        log << QStringLiteral("plan window Start(%1)").arg(mode);
        return true;
    }
    void GetMainData() override {}
    void ShowTab(int) override {}
    void Show() override {}
    EventLog& log;
};

class EditorsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ui::SetPlanEntryWindowPort(&planEntry);
    }
    void TearDown() override {
        for (QWidget* w : std::initializer_list<QWidget*>{frmUserDetails::Loaded(), frmLogoSettings::Loaded(),
                                                          frmSystemAssumptions::Loaded()})
            if (w)
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmLogoSettings::SetFileChooser({});
        RecordSelectorDialog::SetModalRunner({});
        ui::SetPlanEntryWindowPort(nullptr);
        MainWindowFixture::TearDown();
    }
    QVariantMap Row(const char* sql) {
        auto db = Db();
        return modeltest::RowOf(*db, QString::fromLatin1(sql));
    }
    QVariantMap FirmRow() {
        return Row("SELECT fmName, fmBusinessName, fmAddress1, fmAddress2, fmAddress3, fmTown, fmCounty, "
                   "fmPostCode, fmTel, fmFax, fmEmail, fmWeb, fmContactName FROM tblFirm WHERE fmID = 1");
    }
    QVariantMap LogoRow() {
        return Row("SELECT fmImageTitle, fmImagePath, fmImageBLOB, fmImageHeight, fmImageWidth FROM tblFirm "
                   "WHERE fmID = 1");
    }
    QVariantMap RatesRow() {
        return Row(
            "SELECT assPetrolPrice, assDieselPrice, assVAT, assCapitalAllowances, assExpensiveCar, "
            "assDepreciation, assStraightLine, assReducingBalance FROM tblAssumptions WHERE assID = 1");
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The logo editor as ShowLogoSettings leaves it, shown; Open answers with the file named in chosen.
    frmLogoSettings& OpenLogoEditor() {
        frmLogoSettings::SetFileChooser([this](QWidget&) { return chosen; });
        main->ShowLogoSettings();
        frmLogoSettings& w = frmLogoSettings::Load();
        w.show();
        return w;
    }
    // Open with a file, then Apply.
    void StoreLogo(frmLogoSettings& w, const QString& path) {
        chosen = path;
        QTest::mouseClick(w.cmdBrowse, Qt::LeftButton);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    }
    QStringList Prompts() const {
        QStringList out;
        for (const auto& c : boxes.Calls)
            out << c.prompt;
        return out;
    }

    FakePlanEntry planEntry{log};
    QString chosen;
};

const char* const kBoxes[] = {"txtUserName",   "txtBusinessName", "txtAddress1", "txtAddress2",
                              "txtAddress3",   "txtTown",         "txtCounty",   "txtPostCode",
                              "txtTelephone",  "txtFaxNumber",    "txtEmail",    "txtWebAddress",
                              "txtContactName"};
const char* const kColumns[] = {"fmName",  "fmBusinessName", "fmAddress1",   "fmAddress2", "fmAddress3",
                                "fmTown",  "fmCounty",       "fmPostCode",   "fmTel",      "fmFax",
                                "fmEmail", "fmWeb",          "fmContactName"};

// ---- Firm details -----------------------------------------------------------------------------------

// OK rewrites the thirteen columns from the boxes; the window hides and keeps what it showed.
TEST_F(EditorsTest, FirmDetailsOkWritesEveryColumn) {
    main->ShowUserDetails();
    frmUserDetails& w = frmUserDetails::Load();
    ASSERT_TRUE(w.isVisible());
    for (size_t i = 0; i < std::size(kBoxes); ++i) {
        auto* box = w.findChild<QLineEdit*>(kBoxes[i]);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("New %1").arg(i));
    }
    test_support::Screenshot(w, "frmUserDetails");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    const QVariantMap row = FirmRow();
    for (size_t i = 0; i < std::size(kColumns); ++i)
        EXPECT_EQ(row.value(kColumns[i]).toString(), QStringLiteral("New %1").arg(i)) << kColumns[i];
    EXPECT_EQ(gPlanner->Firm().ContactName(), "New 12");

    // A later show is the same window, its boxes as they were at OK.
    gPlanner->Firm().setContactName("NoTip");
    main->ShowUserDetails();
    EXPECT_EQ(frmUserDetails::Load().txtContactName->text(), "New 12");
    EXPECT_TRUE(ErrorReports().isEmpty());
}

TEST_F(EditorsTest, FirmDetailsCancelWritesNothing) {
    const QVariantMap before = FirmRow();
    main->ShowUserDetails();
    frmUserDetails& w = frmUserDetails::Load();
    QTest::keyClicks(w.txtUserName, "Typed");
    QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(FirmRow(), before);
    EXPECT_FALSE(w.isVisible());
}

// Without the firm row the save is reported and the window stays up with what was typed.
TEST_F(EditorsTest, FirmDetailsMissingRowIsReportedAndKeepsTheWindow) {
    Db()->Execute("DELETE FROM tblFirm");
    main->ShowUserDetails();
    frmUserDetails& w = frmUserDetails::Load();
    QTest::keyClicks(w.txtTown, "Leeds");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(ErrorReports().size(), 1);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.txtTown->text(), "Leeds");
}

// ---- Report logo ------------------------------------------------------------------------------------

TEST_F(EditorsTest, LogoImageExtension) {
    const struct {
        const char* path;
        const char* extension;
    } cases[] = {
        {"C:/logo.JPG", "jpg"}, {"/home/a/logo.gif", "gif"}, {"logo.bmp", "bmp"}, {"logo.jpeg", "jpg"},
        {"logo.png", "jpg"},    {"logo.gif ", "jpg"},        {"", "jpg"}};
    for (const auto& c : cases)
        EXPECT_EQ(frmLogoSettings::ImageExtension(QString::fromLatin1(c.path)), c.extension) << c.path;
}

// The size buttons step by one within their bounds; a held button repeats every 130 ms tick and the
// click on release makes one step more.
TEST_F(EditorsTest, LogoSizeButtonsAndAutoRepeat) {
    frmLogoSettings& w = OpenLogoEditor();
    EXPECT_EQ(w.Timer2->interval(), 130);
    EXPECT_FALSE(w.cmdSave->isEnabled());

    QTest::mouseClick(w.cmdHPlus, Qt::LeftButton);
    EXPECT_EQ(w.txtHeight->text(), "110");
    EXPECT_FALSE(w.cmdHPlus->isEnabled());
    EXPECT_TRUE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.ChangesPending());

    QTest::mousePress(w.cmdWPlus, Qt::LeftButton);
    EXPECT_TRUE(w.Timer2->isActive());
    EXPECT_EQ(w.txtWidth->text(), "160"); // the press itself makes no step
    for (int tick = 0; tick < 7; ++tick)
        w.Timer2_Timer();
    EXPECT_EQ(w.txtWidth->text(), "167");
    QTest::mouseRelease(w.cmdWPlus, Qt::LeftButton);
    EXPECT_EQ(w.txtWidth->text(), "168");
    EXPECT_FALSE(w.Timer2->isActive());

    // Held at a bound: the tick that reaches it disables the button and the repeat ends.
    w.txtWidth->setText("299");
    QTest::mousePress(w.cmdWPlus, Qt::LeftButton);
    w.Timer2_Timer();
    EXPECT_EQ(w.txtWidth->text(), "300");
    EXPECT_FALSE(w.cmdWPlus->isEnabled());
    EXPECT_FALSE(w.Timer2->isActive());
    w.txtHeight->setText("11");
    QTest::mousePress(w.cmdHMinus, Qt::LeftButton);
    w.Timer2_Timer();
    EXPECT_EQ(w.txtHeight->text(), "10");
    EXPECT_FALSE(w.cmdHMinus->isEnabled());
    EXPECT_FALSE(w.Timer2->isActive());
    // The preview follows the boxes in its own units (about 1.28 pixels each).
    EXPECT_EQ(w.Image1->width(), 384);
    EXPECT_EQ(w.Image1->height(), 13);
}

// Apply stores the picture whole; the plan's firm then names a copy in the per-user folder, and the
// front sheet of a report carries that picture at the chosen size.
TEST_F(EditorsTest, LogoAppliedComesBackByteForByteAndReachesTheFrontSheet) {
    const QByteArray picture = Picture("BMP");
    const QString path = WriteFile("logo.bmp", picture);
    frmLogoSettings& w = OpenLogoEditor();
    QTest::mouseClick(w.cmdWMinus, Qt::LeftButton);
    StoreLogo(w, path);
    test_support::Screenshot(w, "frmLogoSettings");

    const QVariantMap row = LogoRow();
    EXPECT_EQ(row.value("fmImageTitle").toString(), "User Logo");
    EXPECT_EQ(row.value("fmImagePath").toString(), path);
    EXPECT_EQ(row.value("fmImageBLOB").toByteArray(), picture);
    EXPECT_EQ(row.value("fmImageHeight").toInt(), 110);
    EXPECT_EQ(row.value("fmImageWidth").toInt(), 159);

    const clsFirm& firm = gPlanner->Firm();
    EXPECT_EQ(firm.LogoPath(), QDir(frmLogoSettings::TempFolder()).filePath("TempPic.bmp"));
    EXPECT_FALSE(firm.LogoPath().startsWith(rt::AppPath()));
    EXPECT_EQ(FileBytes(firm.LogoPath()), picture);
    EXPECT_EQ(firm.LogoWidth(), 159);
    EXPECT_EQ(firm.LogoHeight(), 110);
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_TRUE(w.cmdDelete->isEnabled());
    EXPECT_FALSE(w.Image1->pixmap().isNull());
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();

    // The report's front sheet, from the delivered templates.
    const QString templates = QStringLiteral(TORVANE_TEMPLATES);
    QDirIterator it(templates, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = dir.filePath("Templates/" + QDir(templates).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        ASSERT_TRUE(QFile::copy(file, target));
    }
    gPlanner->Calculations().Report().setReportFilePath(dir.path());
    FrontSheetEngine engine;
    ASSERT_TRUE(engine.OpenReportTemplate("/TVN", "/TVN Report"));
    engine.CreateFrontSheet();
    const auto& pictures = engine.ExcelApp().Worksheets("Front Sheet").Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].data, picture);
    EXPECT_TRUE(ErrorReports().isEmpty()) << Prompts().join('\n').toStdString();
}

// A file that is not a usable picture is refused with a box of its own, and the stored logo stays.
TEST_F(EditorsTest, LogoApplyRefusesAFileThatIsNoPicture) {
    const QByteArray stored = Picture("JPG");
    frmLogoSettings& w = OpenLogoEditor();
    StoreLogo(w, WriteFile("good.jpg", stored));
    const QString tempPicture = gPlanner->Firm().LogoPath();

    const struct {
        QString path;
        const char* says;
    } cases[] = {{WriteFile("notes.gif", "GIF89a but no picture"), "is not a JPEG, GIF or BMP picture"},
                 {dir.filePath("gone.jpg"), "does not exist"},
                 {WriteFile("huge.png", HugePng()),
                  "cannot be used. The picture is too large: 20,000 x 20,000 pixels, and a logo may have at "
                  "most 16,000,000 pixels (4,000 x 4,000)."}};
    for (const auto& c : cases) {
        boxes.Calls.clear();
        w.txtlogopath->setText(c.path);
        QTest::mouseClick(w.cmdHMinus, Qt::LeftButton);
        QTest::mouseClick(w.cmdSave, Qt::LeftButton);
        ASSERT_EQ(boxes.Calls.size(), 1u) << c.says;
        EXPECT_TRUE(boxes.Calls[0].prompt.contains(c.says)) << boxes.Calls[0].prompt.toStdString();
        EXPECT_TRUE(boxes.Calls[0].prompt.contains("The stored logo is kept.")) << c.says;
        EXPECT_EQ(boxes.Calls[0].title, "Invalid Image");
        const QVariantMap row = LogoRow();
        EXPECT_EQ(row.value("fmImageBLOB").toByteArray(), stored) << c.says;
        EXPECT_EQ(row.value("fmImageHeight").toInt(), 110) << c.says;
        EXPECT_EQ(gPlanner->Firm().LogoPath(), tempPicture);
        EXPECT_EQ(FileBytes(tempPicture), stored);
        EXPECT_FALSE(w.ChangesPending());
    }
}

// Open with a file that holds no usable picture: the box with the reason, the path box emptied, the
// preview as it was.
TEST_F(EditorsTest, LogoOpenOfAFileThatIsNoPicture) {
    const struct {
        QString path;
        const char* says;
    } cases[] = {{WriteFile("broken.jpg", "not a picture"), "Error occurred - Invalid picture"},
                 {WriteFile("huge.png", HugePng()),
                  "Error occurred - Invalid picture. The picture is too large: 20,000 x 20,000 pixels, and a "
                  "logo may have at most 16,000,000 pixels (4,000 x 4,000)."}};
    for (const auto& c : cases) {
        frmLogoSettings& w = OpenLogoEditor();
        boxes.Calls.clear();
        chosen = c.path;
        QTest::mouseClick(w.cmdBrowse, Qt::LeftButton);
        EXPECT_EQ(Prompts(), QStringList({c.says}));
        EXPECT_TRUE(w.txtlogopath->text().isEmpty()) << c.says;
        EXPECT_TRUE(w.Image1->pixmap().isNull()) << c.says;
        EXPECT_TRUE(w.cmdSave->isEnabled()) << c.says;
        EXPECT_TRUE(w.cmdDelete->isEnabled()) << c.says;
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// " Apply changes?  " comes only with changes pending; Yes applies, No leaves the row alone.
TEST_F(EditorsTest, LogoOkAsksOnlyWhenChangesArePending) {
    const QString picture = WriteFile("logo.jpg", Picture("JPG"));
    const struct {
        const char* name;
        std::function<void(frmLogoSettings&)> act;
        std::optional<Answer> answer; // the question, when it comes
        int storedWidth;              // 0: nothing stored
    } cases[] = {
        {"nothing done", [](frmLogoSettings&) {}, std::nullopt, 0},
        {"file dialog cancelled", [](frmLogoSettings& w) { QTest::mouseClick(w.cmdBrowse, Qt::LeftButton); },
         Answer::No, 0},
        {"size changed, No", [](frmLogoSettings& w) { QTest::mouseClick(w.cmdWPlus, Qt::LeftButton); },
         Answer::No, 0},
        {"picture opened and wider, Yes",
         [this, &picture](frmLogoSettings& w) {
             chosen = picture;
             QTest::mouseClick(w.cmdBrowse, Qt::LeftButton);
             QTest::mouseClick(w.cmdWPlus, Qt::LeftButton);
         },
         Answer::Yes, 161},
        {"nothing to apply",
         [](frmLogoSettings& w) {
             QTest::mouseClick(w.cmdHMinus, Qt::LeftButton);
             QTest::mouseClick(w.cmdSave, Qt::LeftButton);
         },
         std::nullopt, 0},
    };
    for (const auto& c : cases) {
        Db()->Execute("UPDATE tblFirm SET fmImageWidth = NULL");
        chosen.clear();
        frmLogoSettings& w = OpenLogoEditor();
        QPointer<frmLogoSettings> window(&w);
        c.act(w);
        boxes.Calls.clear();
        if (c.answer)
            boxes.Script(*c.answer);
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << c.name;
        if (c.answer) {
            ASSERT_FALSE(boxes.Calls.empty()) << c.name;
            EXPECT_EQ(boxes.Calls[0].prompt, " Apply changes?  ") << c.name;
            EXPECT_EQ(boxes.Calls[0].title, "Apply") << c.name;
            EXPECT_EQ(boxes.Calls[0].buttons, rt::ui::Buttons::YesNo) << c.name;
        } else {
            EXPECT_TRUE(boxes.Calls.empty()) << c.name << ": " << Prompts().join('\n').toStdString();
        }
        EXPECT_EQ(LogoRow().value("fmImageWidth").toInt(), c.storedWidth) << c.name;
    }
}

// Apply with nothing chosen warns and stores nothing.
TEST_F(EditorsTest, LogoApplyWithNothingChosenWarns) {
    frmLogoSettings& w = OpenLogoEditor();
    QTest::mouseClick(w.cmdHMinus, Qt::LeftButton);
    QTest::mouseClick(w.cmdSave, Qt::LeftButton);
    ASSERT_EQ(Prompts(), QStringList({"No image was selected for applying..."}));
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Exclamation);
    EXPECT_EQ(boxes.Calls[0].title, "Invalid Image");
    EXPECT_TRUE(LogoRow().value("fmImageTitle").isNull());
    EXPECT_FALSE(w.ChangesPending());
    EXPECT_FALSE(w.cmdSave->isEnabled());
}

// Remove clears the stored picture and its copies and keeps the stored size; with nothing stored it
// says nothing.
TEST_F(EditorsTest, LogoRemove) {
    frmLogoSettings& w = OpenLogoEditor();
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
    EXPECT_FALSE(w.cmdDelete->isEnabled());

    StoreLogo(w, WriteFile("logo.gif.jpg", Picture("JPG")));
    const QString tempPicture = gPlanner->Firm().LogoPath();
    ASSERT_TRUE(QFile::exists(tempPicture));
    QTest::mouseClick(w.cmdDelete, Qt::LeftButton);
    const QVariantMap row = LogoRow();
    EXPECT_TRUE(row.value("fmImageTitle").isNull());
    EXPECT_TRUE(row.value("fmImagePath").isNull());
    EXPECT_TRUE(row.value("fmImageBLOB").toByteArray().isEmpty());
    EXPECT_EQ(row.value("fmImageWidth").toInt(), 160);
    EXPECT_FALSE(QFile::exists(tempPicture));
    EXPECT_TRUE(gPlanner->Firm().LogoPath().isEmpty());
    EXPECT_TRUE(w.Image1->pixmap().isNull());
    EXPECT_TRUE(w.txtlogopath->text().isEmpty());
    EXPECT_FALSE(w.cmdSave->isEnabled());
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
}

// A new plan object's firm has no logo until the stored one is written out for it.
TEST_F(EditorsTest, LogoCreateTempImageGivesANewPlanTheStoredLogo) {
    const QByteArray picture = Picture("PNG", Qt::red);
    frmLogoSettings& w = OpenLogoEditor();
    QTest::mouseClick(w.cmdHMinus, Qt::LeftButton);
    StoreLogo(w, WriteFile("logo.png", picture));
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QFile::remove(gPlanner->Firm().LogoPath());

    NewPlanner();
    EXPECT_TRUE(gPlanner->Firm().LogoPath().isEmpty());
    frmLogoSettings::CreateTempImage();
    const clsFirm& firm = gPlanner->Firm();
    EXPECT_EQ(firm.LogoPath(), QDir(frmLogoSettings::TempFolder()).filePath("TempPic.jpg"));
    EXPECT_EQ(FileBytes(firm.LogoPath()), picture);
    EXPECT_EQ(firm.LogoHeight(), 109);
    EXPECT_EQ(firm.LogoWidth(), 160);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
}

// A failure is shown once and logged with how far the routine got.
TEST_F(EditorsTest, LogoCreateTempImageFailureIsShownAndLogged) {
    const QString saved = gDatabasePath;
    gDatabasePath = dir.filePath("missing.mdb");
    frmLogoSettings::CreateTempImage();
    gDatabasePath = saved;
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.startsWith("Error occurred while checking logo 3024 "))
        << boxes.Calls[0].prompt.toStdString();
    const QString log = QString::fromUtf8(FileBytes(modMain::ErrorLogPath()));
    EXPECT_TRUE(log.contains(boxes.Calls[0].prompt)) << log.toStdString();
    EXPECT_TRUE(log.contains("Ado has not been set  Ado SetTrue Step 2")) << log.toStdString();
    EXPECT_TRUE(gPlanner->Firm().LogoPath().isEmpty());
}

// ---- System assumptions -----------------------------------------------------------------------------

// OK without a change rewrites the row with the values shown, the option pair as an exclusive pair.
TEST_F(EditorsTest, SystemAssumptionsOkRewritesRowOne) {
    Db()->Execute("UPDATE tblAssumptions SET assPetrolPrice = 0, assDieselPrice = 0, assVAT = 0, "
                  "assCapitalAllowances = 0, assExpensiveCar = 0, assDepreciation = 0, assStraightLine = 0, "
                  "assReducingBalance = 0");
    NewPlanner(); // reads the row as it now stands
    clsSystemAssumptions& a = gPlanner->Assumptions();
    a.setPetrol(1.2f);
    a.setDiesel(1.349f);
    a.setVatRate(17.5f);
    a.setCapitalAllowances(25);
    a.setExpensiveCarLimit(12000);
    a.setUADepreciation(0);
    a.setUAReducingBalance(false);
    main->ShowSystemAssumptions();
    EXPECT_EQ(modals, QStringList({"frmSystemAssumptions"}));
    frmSystemAssumptions& w = frmSystemAssumptions::Load();
    w.show();
    test_support::Screenshot(w, "frmSystemAssumptions");
    EXPECT_EQ(w.txtPriceOfPetrol->text(), "1.200");
    EXPECT_EQ(w.txtPriceOfDiesel->text(), "1.349");
    // The law's rates the figures use, of the last tax year held, not the row's.
    EXPECT_EQ(w.txtVAT->text(), "20 (2021/22)");
    // Writing-down allowance 18 %, special rate pool 6 % from April 2019 (CAA 2001 ss.56, 104D); the
    // expensive-car limit of CAA 2001 s.74 as it stood, for cars bought before 1 April 2009, to 5 April 2014
    // (FA 2009 Sch 11 para 31).
    EXPECT_EQ(w.txtCapitalAllowances->text(), "18, special rate 6 (2021/22)");
    EXPECT_EQ(w.txtExpensiveCarLimit->text(), "12,000.00");
    EXPECT_EQ(w.txtExpensiveCarLimit->toolTip(), "Cars bought before 01/04/2009, to 05/04/2014");
    const QStringList cut = test_support::CutOffControls(w);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
    EXPECT_TRUE(w.txtCorporationTax->text().isEmpty());
    EXPECT_TRUE(w.optDepType[0]->isChecked()); // a fresh plan object: straight line

    QPointer<frmSystemAssumptions> window(&w);
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    const QVariantMap row = RatesRow();
    EXPECT_FLOAT_EQ(row.value("assPetrolPrice").toFloat(), 1.2f);
    EXPECT_FLOAT_EQ(row.value("assDieselPrice").toFloat(), 1.349f);
    EXPECT_FLOAT_EQ(row.value("assVAT").toFloat(), 17.5f);
    EXPECT_FLOAT_EQ(row.value("assCapitalAllowances").toFloat(), 25);
    EXPECT_DOUBLE_EQ(row.value("assExpensiveCar").toDouble(), 12000);
    EXPECT_EQ(row.value("assStraightLine").toInt(), 1);
    EXPECT_EQ(row.value("assReducingBalance").toInt(), 0);
    EXPECT_TRUE(ErrorReports().isEmpty());
}

// Typed rates reach the object and the row on OK; Cancel after typing changes neither. The law's rates
// are shown read-only: typing into them changes nothing, and the row keeps what it held for them.
TEST_F(EditorsTest, SystemAssumptionsTypedRatesOkAndCancel) {
    const QVariantMap before = RatesRow();
    for (bool ok : {false, true}) {
        frmSystemAssumptions& w = frmSystemAssumptions::Load();
        w.show();
        for (QLineEdit* box : {w.txtVAT, w.txtCapitalAllowances, w.txtExpensiveCarLimit}) {
            EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
            const QString shown = box->text();
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, "15");
            EXPECT_EQ(box->text(), shown) << box->objectName().toStdString();
        }
        w.txtDepreciation->selectAll();
        QTest::keyClick(w.txtDepreciation, Qt::Key_Delete);
        QTest::keyClicks(w.txtDepreciation, "30");
        QTest::mouseClick(w.optDepType[1], Qt::LeftButton);
        QTest::mouseClick(ok ? w.cmdOK : w.cmdCancel, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmSystemAssumptions::Loaded(), nullptr);
        if (!ok) {
            EXPECT_EQ(RatesRow(), before);
            EXPECT_NE(gPlanner->Assumptions().UADepreciation(), 30.0f);
            continue;
        }
        const QVariantMap row = RatesRow();
        EXPECT_EQ(row.value("assVAT"), before.value("assVAT"));
        EXPECT_EQ(row.value("assCapitalAllowances"), before.value("assCapitalAllowances"));
        EXPECT_EQ(row.value("assExpensiveCar"), before.value("assExpensiveCar"));
        EXPECT_FLOAT_EQ(row.value("assDepreciation").toFloat(), 30);
        EXPECT_EQ(row.value("assStraightLine").toInt(), 0);
        EXPECT_EQ(row.value("assReducingBalance").toInt(), 1);
        EXPECT_TRUE(gPlanner->Assumptions().UAReducingBalance());
    }
    EXPECT_TRUE(ErrorReports().isEmpty());
}

// Text that is not a number is refused as the plan entry window refuses it; nothing is stored and
// the window stays open.
TEST_F(EditorsTest, SystemAssumptionsRefuseTextThatIsNoNumber) {
    const QVariantMap before = RatesRow();
    frmSystemAssumptions& w = frmSystemAssumptions::Load();
    w.show();
    QTest::keyClicks(w.txtPriceOfDiesel, "1"); // a good change before the bad one is not stored either
    w.txtDepreciation->setText(QString());
    QTest::keyClicks(w.txtDepreciation, "lots");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(Prompts(), QStringList({"Invalid entry"}));
    EXPECT_EQ(w.txtDepreciation->text(), "0");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(RatesRow(), before);
}

// Without row 1 the save is reported; the object keeps its rates.
TEST_F(EditorsTest, SystemAssumptionsMissingRowIsReported) {
    Db()->Execute("DELETE FROM tblAssumptions");
    const float depreciation = gPlanner->Assumptions().UADepreciation();
    frmSystemAssumptions& w = frmSystemAssumptions::Load();
    w.show();
    w.txtDepreciation->setText("5");
    QTest::mouseClick(w.cmdOK, Qt::LeftButton);
    EXPECT_EQ(ErrorReports().size(), 1);
    EXPECT_EQ(gPlanner->Assumptions().UADepreciation(), depreciation);
    EXPECT_TRUE(w.isVisible());
}

// The diesel price is reformatted at every keystroke, the petrol price only when clicked.
TEST_F(EditorsTest, SystemAssumptionsPriceBoxesReformat) {
    frmSystemAssumptions& w = frmSystemAssumptions::Load();
    w.show();
    w.txtPriceOfDiesel->clear();
    QTest::keyClicks(w.txtPriceOfDiesel, "1");
    EXPECT_EQ(w.txtPriceOfDiesel->text(), "1.000");
    w.txtPriceOfPetrol->clear();
    QTest::keyClicks(w.txtPriceOfPetrol, "1.3");
    EXPECT_EQ(w.txtPriceOfPetrol->text(), "1.3");
    QTest::mouseClick(w.txtPriceOfPetrol, Qt::LeftButton);
    EXPECT_EQ(w.txtPriceOfPetrol->text(), "1.300");
}

// ---- Main window operations no command reaches ------------------------------------------------------

TEST_F(EditorsTest, MainWindowOpenersByIndex) {
    const struct {
        const char* name;
        std::function<void(frmMain&)> call;
        QStringList logged;
        QStringList modal;
    } cases[] = {
        {"StartCommand 1",
         [](frmMain& m) { m.StartCommand(1); },
         {"new plan confirmation Start(1)", "new plan confirmation modal"},
         {}},
        {"StartCommand 2", [](frmMain& m) { m.StartCommand(2); }, {"plan window Start(0)"}, {}},
        {"StartCommand 3", [](frmMain& m) { m.StartCommand(3); }, {}, {}},
        {"StartCommand -1", [](frmMain& m) { m.StartCommandClick(-1); }, {}, {}},
        {"StartNewPlanWindow", [](frmMain& m) { m.StartNewPlanWindow(); }, {"plan window Start(0)"}, {}},
        {"ShowAddPlan",
         [](frmMain& m) { m.ShowAddPlan(); },
         {"new plan confirmation Start(0)", "new plan confirmation modal"},
         {}},
        {"QuoteCommand 0", [](frmMain& m) { m.QuoteCommand(0); }, {}, {"frmQuote"}},
        {"QuoteCommand 1", [](frmMain& m) { m.QuoteCommand(1); }, {}, {}},
        {"ShowQuickQuote", [](frmMain& m) { m.ShowQuickQuote(); }, {}, {"frmQuote"}},
        {"ShowLogoSettings", [](frmMain& m) { m.ShowLogoSettings(); }, {}, {"frmLogoSettings"}},
        {"OpenExtraPlanWindow tblNew",
         [](frmMain& m) { m.OpenExtraPlanWindow("tblNew"); },
         {"plan window instance"},
         {}},
        {"OpenExtraPlanWindow New", [](frmMain& m) { m.OpenExtraPlanWindow("New"); }, {}, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        modals.clear();
        c.call(*main);
        EXPECT_EQ(log, c.logged) << c.name;
        EXPECT_EQ(modals, c.modal) << c.name;
    }
    EXPECT_EQ(frmSystemAssumptions::Loaded(), nullptr);
    main->StartCommand(0);
    ASSERT_NE(frmSystemAssumptions::Loaded(), nullptr);
    EXPECT_TRUE(frmSystemAssumptions::Loaded()->isVisible());
    EXPECT_TRUE(modals.isEmpty()); // modeless
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
}

// Without a customer the user picks one; leaving the selector shows nothing, a pick loads that plan.
TEST_F(EditorsTest, EditCustomerPicksAPlanWhenThereIsNone) {
    OpenSavedPlan();
    const int32_t id = gPlanner->Customer().ID();
    const QString name = gPlanner->Customer().CustomerName();
    for (int row : {-1, 0}) {
        gPlanner->setCustomer(nullptr);
        QStringList titles;
        RecordSelectorDialog::SetModalRunner(test_support::PickSelectorRow(row, titles));
        log.clear();
        main->EditCustomer();
        EXPECT_EQ(titles, QStringList({"Select Customer To Edit"}));
        if (row < 0) {
            EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
            continue;
        }
        EXPECT_EQ(gPlanner->Customer().ID(), id);
        EXPECT_EQ(gPlanner->Customer().CustomerName(), name);
        EXPECT_EQ(log, QStringList({"new plan confirmation Start(1)", "new plan confirmation modal"}));
    }
    EXPECT_TRUE(ErrorReports().isEmpty()) << Prompts().join('\n').toStdString();
}

} // namespace
} // namespace uitest
