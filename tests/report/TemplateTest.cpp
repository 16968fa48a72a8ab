// Templates: the delivered ones load, and a faulty template is refused with its file and place named.

#include "report/workbook/Template.h"
#include "tests/report/Raises.h"
#include "tests/report/XlsxProbe.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QString Delivered(const char* name) {
    return QStringLiteral(TORVANE_TEMPLATES "/") + QString::fromUtf8(name);
}

TEST(Templates, TheReportTemplateHasItsSevenSheets) {
    const auto book = wb::LoadTemplate(Delivered("TVN.json"));
    const QStringList expected{QStringLiteral("Front Sheet"), QStringLiteral("Summary"),
                               QStringLiteral("Data"),        QStringLiteral("Employee"),
                               QStringLiteral("Employer"),    QStringLiteral("Workings"),
                               QStringLiteral("Main")};
    ASSERT_EQ(book->SheetCount(), expected.size());
    for (int i = 0; i < book->SheetCount(); ++i)
        EXPECT_EQ(book->SheetAt(i).Name(), expected[i]);
    EXPECT_EQ(book->ActiveSheet().Name(), QStringLiteral("Front Sheet"));
    EXPECT_EQ(book->Worksheets(QStringLiteral("Employee")).Page().paper, 9);
}

TEST(Templates, TheInformationRequestFormAndTheCo2ListAreWhole) {
    const auto form = wb::LoadTemplate(Delivered("InfoRequest.json"));
    wb::Worksheet& ws = form->ActiveSheet();
    // Every tab of the plan window has its group, and each input its box beside the label.
    QStringList groups;
    int boxes = 0;
    for (int r = 1; r <= ws.LastRow(); ++r) {
        if (ws.Style(r, 2).fill == std::optional<uint32_t>(0x1F3864))
            groups << ws.Text(r, 2);
        if (ws.Style(r, 3).left.line == wb::BorderLine::Thin && !ws.Text(r, 2).isEmpty())
            ++boxes;
    }
    EXPECT_EQ(groups,
              (QStringList{"User", "Employer and Employee", "Main", "Contributions and Fuel", "Finance"}));
    EXPECT_GT(boxes, 80);

    // The CO2 list holds every car of the sample vehicle data, lowest emission first within each band.
    const auto list = wb::LoadTemplate(Delivered("co2 120.json"));
    wb::Worksheet& co2 = list->ActiveSheet();
    std::vector<double> figures;
    for (int r = 1; r <= co2.LastRow(); ++r)
        if (co2.Value(r, 7).IsNumber())
            figures.push_back(co2.Value(r, 7).number);
    EXPECT_EQ(figures.size(), 14u);
    EXPECT_TRUE(std::is_sorted(figures.begin(), figures.end()));

    // To look at them: the workbooks are kept in the folder TORVANE_SHOTS names.
    if (const QString folder = qEnvironmentVariable("TORVANE_SHOTS"); !folder.isEmpty()) {
        form->Save(folder + QStringLiteral("/InfoRequest.xlsx"));
        list->Save(folder + QStringLiteral("/Co2List.xlsx"));
    }
}

class TemplateFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Write(const char* name, const QByteArray& json) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(json);
        return path;
    }
    // The description of the error a load raises, empty when none.
    QString LoadError(const QString& path) {
        try {
            wb::LoadTemplate(path);
        } catch (const rt::RuntimeError& e) {
            return QString::number(e.Number()) + u' ' + e.Description();
        }
        return {};
    }
};

TEST_F(TemplateFiles, CellsStylesNamesAndPageAreBuilt) {
    Write("shared.json", R"({"money": {"format": "#,##0.00", "align": "right"}, "strong": {"bold": true}})");
    Write("sheet.json", R"({
      "name": "Data",
      "styles": {"big": {"base": "strong", "size": 14}},
      "columns": {"B:C": 20},
      "rows": {"3": {"height": 30, "hidden": true}},
      "cells": [
        ["B2", "Data", "big"],
        ["B10", "Petrol"],
        {"ref": "F10:G10", "value": "1,234.50", "style": ["money", {"fill": "#DCE6F1", "bottom": "thin"}], "name": "Petrol"},
        ["F11", "=F10*2"],
        ["F12", "'600"]
      ],
      "names": {"Sect1Start": "A5"},
      "comments": [{"ref": "F10", "text": "per gallon", "width": 120}],
      "page": {"orientation": "landscape", "breaks": [20], "footer": "&CPage &P"}
    })");
    const QString path = Write("book.json", R"({"styleFiles": ["shared.json"], "sheets": ["sheet.json",
      {"name": "Hidden", "hidden": true, "cells": [["A1", "=Data!F11+1"]]}]})");
    const auto book = wb::LoadTemplate(path);
    wb::Worksheet& ws = book->Worksheets(QStringLiteral("Data"));
    EXPECT_EQ(ws.Row(QStringLiteral("Petrol")), 10);
    EXPECT_EQ(ws.Row(QStringLiteral("Sect1Start")), 5);
    EXPECT_DOUBLE_EQ(ws.Value(10, 6).number, 1234.5);
    EXPECT_DOUBLE_EQ(ws.Value(11, 6).number, 2469);
    EXPECT_EQ(ws.Text(12, 6), QStringLiteral("600"));
    const wb::CellStyle big = ws.Style(2, 2);
    EXPECT_TRUE(big.bold);
    EXPECT_EQ(big.fontSize, 14);
    const wb::CellStyle money = ws.Style(10, 7);
    EXPECT_EQ(money.numberFormat, QStringLiteral("#,##0.00"));
    EXPECT_EQ(money.fill, std::optional<uint32_t>(0xDCE6F1));
    EXPECT_EQ(money.bottom.line, wb::BorderLine::Thin);
    EXPECT_EQ(ws.ColumnWidth(3), 20);
    EXPECT_TRUE(ws.RowHidden(3));
    EXPECT_EQ(ws.CommentAt(10, 6)->text, QStringLiteral("per gallon"));
    EXPECT_EQ(ws.Page().orientation, wb::Orientation::Landscape);
    EXPECT_EQ(ws.PageBreakAt(20), wb::PageBreak::Manual);
    EXPECT_FALSE(book->Worksheets(QStringLiteral("Hidden")).Visible());
    EXPECT_DOUBLE_EQ(book->Worksheets(QStringLiteral("Hidden")).Value(1, 1).number, 2470);
}

TEST_F(TemplateFiles, FaultsAreNamedWithTheirFileAndPlace) {
    struct {
        const char* json;
        const char* expected; // part of the error's description
    } cases[] = {
        {R"({"sheets": [{"name": "A", "cells": [["B2", "x", "nosuch"]]}]})",
         "unknown style \"nosuch\" at A!B2"},
        {R"({"sheets": [{"name": "A", "cells": [["B0", "x"]]}]})", "\"B0\" is not a cell"},
        {R"({"sheets": [{"name": "A", "colour": 1}]})", "unknown key \"colour\""},
        {R"({"sheets": [{"name": "A", "cells": [["B2", "=SUM(A1"]]}]})", "at A!B2"},
        {R"({"sheets": [{"name": "A"}, {"name": "a"}]})", "already has a sheet"},
        {R"({"sheets": []})", "at least one sheet"},
        {R"({"sheets": [{"name": "A"}] )", "character"},
        {R"({"sheets": [{"name": "A", "styles": {"loop": "loop"}, "cells": [["A1", 1, "loop"]]}]})",
         "circle"},
        // A total adds named rows from above it, or negates one; nothing else.
        {R"({"sheets": [{"name": "A", "names": {"T": "D9", "F": "D4"}, "totals": {"T": {"addsFrom": "G"}}}]})",
         "A total T names \"G\", which the sheet does not name"},
        {R"({"sheets": [{"name": "A", "names": {"T": "D9", "F": "D12"}, "totals": {"T": {"addsFrom": "F"}}}]})",
         "A total T adds from \"F\", which is not above it"},
        {R"({"sheets": [{"name": "A", "names": {"T": "D9", "F": "D4"},
                         "totals": {"T": {"addsFrom": "F", "negates": "F"}}}]})",
         "needs either \"addsFrom\" or \"negates\""},
        {R"({"sheets": [{"name": "A", "names": {"T": "D9"}, "totals": {"T": {"sum": "D4:D8"}}}]})",
         "unknown key \"sum\" in A total T"},
        // A named figure says what it is in a text left of it on its row; a formula or a text to its right
        // is no label. Named cells up to the line column are lines, which need none.
        {R"({"sheets": [{"name": "A", "names": {"Fig": "D9"}}]})",
         "the named cell Fig at A!D9 has no label on its row"},
        {R"({"sheets": [{"name": "A", "cells": [["B9", "=1+1"], ["E9", "after"]], "names": {"Fig": "D9"}}]})",
         "the named cell Fig at A!D9 has no label on its row"},
        {R"({"sheets": [{"name": "A", "cells": [{"ref": "D9:E9", "style": "money", "name": "Fig"}]}],
             "styles": {"money": {"format": "0.00"}}})",
         "the named cell Fig at A!D9 has no label on its row"},
        {R"({"sheets": [{"name": "A", "lineColumn": "D", "names": {"Line": "D9", "Fig": "E9"}}]})",
         "the named cell Fig at A!E9 has no label on its row"},
        {R"({"sheets": [{"name": "A", "lineColumn": "9"}]})", "\"9\" is not a column at A lineColumn"},
        // Each cell of a named figure's row in the figure columns has a look of its own.
        {R"({"sheets": [{"name": "A", "figureColumns": ["D:E", "G"],
                         "cells": [["B9", "Fig"], {"ref": "D9:E9", "style": {"bold": true}, "name": "Fig"}]}]})",
         "the cell A!G9 of the row of the named cell Fig has no style of its own"},
        {R"({"sheets": [{"name": "A", "figureColumns": "D:E"}]})",
         "\"figureColumns\" is a list of column spans on sheet A"},
        {R"({"sheets": [{"name": "A", "figureColumns": ["E:D"]}]})", "\"E:D\" is not a column span"},
    };
    for (const auto& c : cases) {
        const QString path = Write("bad.json", c.json);
        const QString error = LoadError(path);
        EXPECT_TRUE(error.startsWith(QStringLiteral("1004 Template ") + path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected)))
            << c.json << " gave " << error.toStdString();
    }
    EXPECT_TRUE(LoadError(dir.filePath(QStringLiteral("none.json"))).startsWith(QStringLiteral("53 ")));
}

// Styles that grow without a circle: each of five based on sixty copies of the next is 60^5 steps for one
// cell. The template is refused with its reason, and only a real circle is called one.
TEST_F(TemplateFiles, StylesThatExpandWithoutEndAreRefusedAndOnlyACircleIsCalledOne) {
    auto styles = [](int count, int copies) {
        QStringList defs;
        for (int i = 1; i < count; ++i) {
            QStringList base;
            for (int c = 0; c < copies; ++c)
                base << QStringLiteral("\"s%1\"").arg(i + 1);
            defs << QStringLiteral("\"s%1\": {\"base\": [%2]}").arg(i).arg(base.join(u','));
        }
        defs << QStringLiteral("\"s%1\": {\"bold\": true}").arg(count);
        return QStringLiteral(
                   "{\"styles\": {%1}, \"sheets\": [{\"name\": \"A\", \"cells\": [[\"A1\", 1, \"s1\"]]}]}")
            .arg(defs.join(u','))
            .toUtf8();
    };
    const QString wide = LoadError(Write("wide.json", styles(5, 60)));
    EXPECT_TRUE(wide.startsWith(QStringLiteral("1004 Template "))) << wide.toStdString();
    EXPECT_TRUE(wide.contains(QStringLiteral("the style at A!A1 expands to more than 10000 steps")))
        << wide.toStdString();
    EXPECT_FALSE(wide.contains(QStringLiteral("circle"))) << wide.toStdString();

    // Twenty styles in a chain are a template like any other; two hundred are refused, but not as a circle.
    const QString chain = Write("chain.json", styles(20, 1));
    ASSERT_EQ(LoadError(chain), QString());
    EXPECT_TRUE(wb::LoadTemplate(chain)->Worksheets(QStringLiteral("A")).Style(1, 1).bold);
    const QString deep = LoadError(Write("deep.json", styles(200, 1)));
    EXPECT_TRUE(deep.contains(QStringLiteral("deep at A!A1"))) << deep.toStdString();
    EXPECT_FALSE(deep.contains(QStringLiteral("circle"))) << deep.toStdString();

    // A real circle of three is named as one, with its members.
    const QString circle = LoadError(Write("circle.json", R"({"styles": {"a": {"base": "b"}, "b": ["c"],
      "c": {"base": "a", "bold": true}}, "sheets": [{"name": "A", "cells": [["A1", 1, "a"]]}]})"));
    EXPECT_TRUE(circle.contains(QStringLiteral("circle (a > b > c > a) at A!A1"))) << circle.toStdString();
}

// Each style of a template stays under its own bound, but many cells each with a style of their own add up:
// "big" is based on 4000 copies of "leaf", about 8000 steps a cell, and 130 cells of it with sizes of
// their own are over a million steps in all. Fewer cells load.
TEST_F(TemplateFiles, ManyStylesEachUnderItsBoundAreRefusedTogetherByTheTemplatesBound) {
    const auto styled = [](int cells) {
        QStringList leaves;
        for (int i = 0; i < 4000; ++i)
            leaves << QStringLiteral("\"leaf\"");
        QStringList entries;
        for (int c = 1; c <= cells; ++c)
            entries << QStringLiteral("[\"A%1\", 1, [\"big\", {\"size\": %2}]]").arg(c).arg(6 + c % 400);
        return QStringLiteral("{\"styles\": {\"leaf\": {\"bold\": true}, \"big\": {\"base\": [%1]}}, "
                              "\"sheets\": [{\"name\": \"A\", \"cells\": [%2]}]}")
            .arg(leaves.join(u','), entries.join(u','))
            .toUtf8();
    };
    const QString many = LoadError(Write("many.json", styled(130)));
    EXPECT_TRUE(many.startsWith(QStringLiteral("1004 Template "))) << many.toStdString();
    EXPECT_TRUE(many.contains(QStringLiteral("the styles take more than 1000000 steps to work out (at A!A")))
        << many.toStdString();
    EXPECT_FALSE(many.contains(QStringLiteral("expands to more than"))) << many.toStdString();
    const QString some = Write("some.json", styled(100));
    ASSERT_EQ(LoadError(some), QString());
    EXPECT_TRUE(wb::LoadTemplate(some)->Worksheets(QStringLiteral("A")).Style(100, 1).bold);
}

// A block, a row or column span each lays out its cells one by one: one the size of a sheet is refused
// with the file and the place named, and so are blocks that together cover more than a template needs.
TEST_F(TemplateFiles, BlocksAndSpansTooLargeToLayOutAreRefused) {
    QStringList quarterSheets; // twenty-five blocks of 9000 cells: each allowed, together too many
    for (int b = 0; b < 25; ++b)
        quarterSheets << QStringLiteral("{\"ref\": \"A%1:I%2\", \"style\": {\"bold\": true}}")
                             .arg(b * 1000 + 1)
                             .arg(b * 1000 + 1000);
    const struct {
        QByteArray json;
        const char* expected;
    } cases[] = {
        {R"({"sheets": [{"name": "A", "cells": [{"ref": "A1:XFD1048576", "style": {"bold": true}}]}]})",
         "A!A1:XFD1048576 covers 17179869184 cells, more than the 10000 one block may cover"},
        {R"({"sheets": [{"name": "A", "cells": [{"ref": "A1:CV200", "style": {"bold": true}}]}]})",
         "A!A1:CV200 covers 20000 cells, more than the 10000"},
        {R"({"sheets": [{"name": "A", "rows": {"1:1048576": {"hidden": true}}}]})",
         "A rows 1:1048576 covers 1048576 rows, more than the 10000"},
        {R"({"sheets": [{"name": "A", "columns": {"A:XFD": 12}}]})",
         "A columns A:XFD covers 16384 columns, more than the 10000"},
        {"{\"sheets\": [{\"name\": \"A\", \"cells\": [" + quarterSheets.join(u',').toUtf8() + "]}]}",
         "the template's blocks cover more than 200000 cells in all (at A!A22001:I23000)"},
    };
    for (const auto& c : cases) {
        const QString path = Write("large.json", c.json);
        const QString error = LoadError(path);
        EXPECT_TRUE(error.startsWith(QStringLiteral("1004 Template ") + path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected)))
            << c.expected << " / " << error.toStdString();
    }
    // Twenty-two of the blocks are a template like any other.
    quarterSheets = quarterSheets.mid(0, 22);
    const QString fewer = Write("fewer.json", "{\"sheets\": [{\"name\": \"A\", \"cells\": [" +
                                                  quarterSheets.join(u',').toUtf8() + "]}]}");
    ASSERT_EQ(LoadError(fewer), QString());
    EXPECT_TRUE(wb::LoadTemplate(fewer)->Worksheets(QStringLiteral("A")).Style(22000, 9).bold);
}

// A picture, a sheet or a styles file is read whole: a device (read without end), a folder or a file too
// large for any report is refused, naming the file, before anything is read from it.
TEST_F(TemplateFiles, FilesThatCannotBeReadWholeAreRefusedNamingThem) {
    QFile large(dir.filePath(QStringLiteral("large.png")));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    ASSERT_TRUE(large.resize(33LL * 1024 * 1024)); // sparse: no disk taken
    large.close();
    const QString folder = dir.filePath(QStringLiteral("folder.png"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto picture = [](const QString& file) {
        return QStringLiteral(
                   "{\"sheets\": [{\"name\": \"A\", \"pictures\": [{\"ref\": \"B2\", \"file\": \"%1\"}]}]}")
            .arg(file)
            .toUtf8();
    };
    const struct {
        QByteArray json;
        QString expected;
    } cases[] = {
        {picture(QStringLiteral("/dev/zero")),
         QStringLiteral(
             "the picture /dev/zero cannot be read at A picture: it is a device, a pipe or a folder, "
             "not a file")},
        {picture(folder),
         QStringLiteral("the picture %1 cannot be read at A picture: it is a device").arg(folder)},
        {picture(large.fileName()),
         QStringLiteral("the picture %1 cannot be read at A picture: it is larger than 32 MB")
             .arg(large.fileName())},
        {R"({"sheets": ["/dev/zero"]})",
         QStringLiteral("Template /dev/zero: it is a device, a pipe or a folder, not a file")},
        {R"({"styleFiles": ["/dev/zero"], "sheets": [{"name": "A"}]})",
         QStringLiteral("Template /dev/zero: it is a device, a pipe or a folder, not a file")},
    };
    for (const auto& c : cases) {
        const QString error = LoadError(Write("files.json", c.json));
        EXPECT_TRUE(error.startsWith(QStringLiteral("1004 Template "))) << error.toStdString();
        EXPECT_TRUE(error.contains(c.expected)) << c.expected.toStdString() << " / " << error.toStdString();
    }
}

TEST_F(TemplateFiles, SheetStylesServeTheirOwnSheetOnly) {
    const QString path = Write("book.json", R"({"sheets": [
      {"name": "A", "styles": {"mine": {"bold": true}}, "cells": [["A1", 1, "mine"]]},
      {"name": "B", "cells": [["A1", 1, "mine"]]}]})");
    EXPECT_TRUE(LoadError(path).contains(QStringLiteral("unknown style \"mine\" at B!A1")));
}

TEST_F(TemplateFiles, TheDeliveredReportTemplateSavesAndRecalculates) {
    const auto book = wb::LoadTemplate(Delivered("TVN.json"));
    const QString out = dir.filePath(QStringLiteral("TVN.xlsx"));
    book->Save(out);
    const QJsonObject probe = testxl::Probe(out);
    EXPECT_EQ(testxl::Sheet(probe, QStringLiteral("Main")).value(QStringLiteral("state")).toString(),
              QStringLiteral("hidden"));
    EXPECT_EQ(probe.value(QStringLiteral("active")).toString(), QStringLiteral("Front Sheet"));
}

} // namespace
