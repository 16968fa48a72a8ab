#pragma once

// One cost sheet ("Employee" or "Employer") on the delivered template: its cells by named row, block and
// year of the period, their comments, and the boxes its builder showed.

#include "report/CostSheetFrame.h"
#include "tests/report/SheetFixture.h"

namespace reporttest {

class CostSheetFixture : public SheetFixture {
protected:
    CostSheetFixture(QString sheet, QString builder)
        : sheet_(std::move(sheet)), builder_(std::move(builder)) {}

    // The identity the header line shows, and today's date for it.
    void SetUp() override {
        SheetFixture::SetUp();
        gPlanner->Firm().setBusinessName(QStringLiteral("Orv Advisers"));
        Customer().setCustomerName(QStringLiteral("A"));
        Customer().setEmployeeName(QStringLiteral("B"));
        Customer().setCustomerRef(QStringLiteral("R"));
    }

    // A fresh copy of the template, with no box shown yet.
    void Reopen() {
        ASSERT_TRUE(sheets.OpenReportTemplate(QStringLiteral("/TVN"), QStringLiteral("/TVN Report")));
        boxes.Calls.clear();
    }

    wb::Worksheet& Ws() { return Sheet(sheet_); }
    int Row(const QString& name) { return report::CostSheetFrame::RowOf(Ws(), name); }
    wb::CellValue At(const QString& name, report::Block block, int16_t year) {
        return Ws().Value(Row(name), report::CostSheetFrame::Column(block, year));
    }
    double Num(const QString& name, report::Block block, int16_t year) {
        const wb::CellValue v = At(name, block, year);
        EXPECT_TRUE(v.IsNumber()) << name.toStdString() << " year " << year << ": "
                                  << v.ToText().toStdString();
        return v.number;
    }
    // The cell as the sheet shows it, through its number format.
    QString Shown(const QString& name, report::Block block, int16_t year) {
        return SheetFixture::Shown(sheet_, name, report::CostSheetFrame::Column(block, year));
    }
    const wb::Comment* CommentAt(const QString& name, report::Block block, int16_t year) {
        return Ws().CommentAt(Row(name), report::CostSheetFrame::Column(block, year));
    }
    // The builder's own error boxes, each as "<title> <prompt>".
    QStringList SheetBoxes() const {
        QStringList out;
        const QString prefix =
            QStringLiteral("Error occurred at property ") + builder_ + QStringLiteral("- ");
        for (const auto& call : boxes.Calls)
            if (call.prompt.startsWith(prefix))
                out << call.title + u' ' + call.prompt;
        return out;
    }

private:
    QString sheet_;
    QString builder_;
};

} // namespace reporttest
