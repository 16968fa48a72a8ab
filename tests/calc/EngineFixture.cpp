#include "tests/calc/EngineFixture.h"

#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "runtime/app/AppInfo.h"

#include <QFile>

namespace enginetest {

QString EngineFixture::TemplateDatabase() {
    // Making a keyed database and bringing it up to date costs far more than copying one.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString copy = folder.filePath(QStringLiteral("tvn.mdb"));
        const test_support::PlanDbFixture made;
        const QString saved = gDatabasePath;
        gDatabasePath = made.Path();
        { const clsTVN plan; }
        gDatabasePath = saved;
        rt::db::Database::ReleaseFile(made.Path());
        if (!QFile::copy(made.Path(), copy))
            return QString();
        return copy;
    }();
    return path;
}

void EngineFixture::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    rt::SetAppPathForTests(dir_.path());
    rt::SetUserDataPathForTests(dir_.filePath(QStringLiteral("user")));

    dbPath_ = dir_.filePath(QStringLiteral("tvn.mdb"));
    ASSERT_FALSE(TemplateDatabase().isEmpty()) << "no plan database to copy";
    ASSERT_TRUE(QFile::copy(TemplateDatabase(), dbPath_));
    gDatabasePath = dbPath_;
    gPlanner = std::make_unique<clsTVN>();
    ASSERT_GT(gMaxTaxYearID, 0) << "the plan object found no tax years";
    boxes.Calls.clear();
}

void EngineFixture::TearDown() {
    gPlanner.reset();
    rt::db::Database::ReleaseFile(dbPath_);
    rt::SetAppPathForTests(QString());
    rt::SetUserDataPathForTests(QString());
}

void EngineFixture::SetPeriod(const QDate& from, const QDate& to) {
    Car().setCarAvailableFrom(from);
    Car().setCarAvailableTo(to);
    SelectPosition(1);
}

int32_t EngineFixture::SelectTaxYear(int startYear) {
    SetPeriod(QDate(startYear, 4, 6), QDate(startYear + 1, 4, 5));
    return Car().FromTaxYear();
}

int32_t EngineFixture::SelectPosition(int16_t n) {
    Car().setTaxYearSelector(n);
    return Car().FromTaxYear();
}

void EngineFixture::SelectPastThePeriod() {
    SelectTaxYear(2005);
    SelectPosition(2);
}

std::unique_ptr<rt::db::Database> EngineFixture::Db() const {
    return core::OpenPlanDatabase();
}

void EngineFixture::SetBenefitBands(int yearStart, std::initializer_list<Band> bands) {
    const auto db = Db();
    db->Execute(QStringLiteral("DELETE FROM tblPostBenefit WHERE YearStart = ?"), {yearStart});
    for (const Band& band : bands)
        db->Execute(QStringLiteral("INSERT INTO tblPostBenefit (YearStart, Co2, TaxPetrol, TaxDiesel) "
                                   "VALUES (?, ?, ?, ?)"),
                    {yearStart, band.co2, band.petrol, band.diesel});
}

void EngineFixture::DeleteBenefitYearsFrom(int yearStart) {
    Db()->Execute(QStringLiteral("DELETE FROM tblPostBenefit WHERE YearStart >= ?"), {yearStart});
}

QStringList EngineFixture::Prompts() const {
    QStringList prompts;
    for (const auto& call : boxes.Calls)
        prompts << call.prompt;
    return prompts;
}

} // namespace enginetest
