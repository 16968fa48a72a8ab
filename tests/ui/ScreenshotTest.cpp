// The check of what a window's picture shows can tell a control cut off by its frame, a caption wider
// than its label or button, and a value wider than its box, and passes a window where all is whole.

#include "tests/ui/Screenshot.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace uitest {
namespace {

TEST(CutOffControls, TellsWhatAPictureWouldShowCutOff) {
    QWidget window;
    window.resize(400, 200);
    auto* frame = new QGroupBox(QStringLiteral("Frame"), &window);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(10, 10, 200, 100);
    auto* label = new QLabel(QStringLiteral("Annual mileage"), frame);
    label->setObjectName(QStringLiteral("lblMileage"));
    auto* box = new QLineEdit(QStringLiteral("12,000"), frame);
    box->setObjectName(QStringLiteral("txtMileage"));
    auto* button = new QPushButton(QStringLiteral("&Calculate"), &window);
    button->setObjectName(QStringLiteral("cmdCalculate"));
    auto* combo = new QComboBox(&window);
    combo->setObjectName(QStringLiteral("cmbFuel"));
    combo->addItem(QStringLiteral("Petrol"));
    const auto whole = [&] {
        label->setGeometry(8, 20, label->sizeHint().width() + 4, 20);
        box->setGeometry(8, 50, 120, 24);
        button->setGeometry(220, 10, button->sizeHint().width(), 28);
        combo->setGeometry(220, 50, combo->sizeHint().width() + 10, 24);
    };
    whole();
    window.show();
    EXPECT_TRUE(test_support::CutOffControls(window).isEmpty())
        << test_support::CutOffControls(window).join(u'\n').toStdString();

    struct Row {
        const char* what;
        std::function<void()> spoil;
        const char* fault;
    };
    const Row rows[] = {
        {"past the frame's edge", [&] { box->move(150, 50); }, "txtMileage is cut off by Frame1"},
        {"caption too wide", [&] { label->resize(30, 20); }, "lblMileage needs"},
        {"value too wide", [&] { box->setText(QStringLiteral("12,000 miles a year and more")); },
         "txtMileage needs"},
        {"button caption", [&] { button->resize(20, 28); }, "cmdCalculate needs"},
        {"drop-down text", [&] { combo->resize(30, 24); }, "cmbFuel needs"},
    };
    for (const Row& row : rows) {
        whole();
        box->setText(QStringLiteral("12,000"));
        row.spoil();
        const QStringList faults = test_support::CutOffControls(window);
        ASSERT_EQ(faults.size(), 1) << row.what << ": " << faults.join(u'\n').toStdString();
        EXPECT_TRUE(faults[0].startsWith(QString::fromLatin1(row.fault))) << faults[0].toStdString();
    }

    // A caption of two lines needs the width of its wider line.
    whole();
    label->setText(QStringLiteral("Annual\nmileage"));
    label->resize(label->fontMetrics().horizontalAdvance(QStringLiteral("mileage")) + 2, 40);
    EXPECT_TRUE(test_support::CutOffControls(window).isEmpty())
        << test_support::CutOffControls(window).join(u'\n').toStdString();
    label->setText(QStringLiteral("Annual mileage"));

    // A hidden control is not in the picture; a window showing nothing is no proof.
    whole();
    box->move(150, 50);
    box->hide();
    EXPECT_TRUE(test_support::CutOffControls(window).isEmpty());
    QWidget empty;
    empty.show();
    EXPECT_EQ(test_support::CutOffControls(empty).size(), 1);
}

} // namespace
} // namespace uitest
