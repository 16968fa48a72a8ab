#include "runtime/ui/MessageBox.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/TextBoxHelpers.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The change handlers' call on a real line edit: a box whose text stops being a number is emptied.
TEST(TextBoxHelpers, NumericFilterOnALineEdit) {
    QLineEdit box;
    QObject::connect(&box, &QLineEdit::textChanged,
                     [&] { StandardFunctions::ValidateNumericText(box, false, QStringLiteral(""), false); });
    struct Row {
        const char* typed;
        const char* expected;
    };
    const Row rows[] = {{"12", "12"}, {"12a", ""}, {"1,000", "1,000"}, {"-5", "-5"}, {"12.5", "12.5"}};
    for (const Row& r : rows) {
        box.setText(QString::fromLatin1(r.typed));
        EXPECT_EQ(box.text(), QString::fromLatin1(r.expected)) << r.typed;
    }
}

TEST(TextBoxHelpers, LoneMinusBecomesMinusZeroWithTheZeroSelected) {
    QLineEdit box(QStringLiteral("-"));
    StandardFunctions::ValidateNumericText(box, true, QStringLiteral(""), false);
    EXPECT_EQ(box.text(), QStringLiteral("-0"));
    EXPECT_EQ(box.selectionStart(), 1);
    EXPECT_EQ(box.selectedText(), QStringLiteral("0"));
}

TEST(TextBoxHelpers, FormattersAndInputErrorOnALineEdit) {
    QLineEdit amount, money, whole, blank;
    modMain::FormatAmountBox(amount);
    modMain::FormatMoneyBox(money);
    whole.setText(QStringLiteral("1234"));
    modMain::FormatWholeBox(whole);
    modMain::BlankToZero(blank);
    EXPECT_EQ(amount.text(), QStringLiteral("0.00"));
    EXPECT_EQ(money.text(), QString());
    EXPECT_EQ(whole.text(), QStringLiteral("1,234"));
    EXPECT_EQ(blank.text(), QStringLiteral("0"));

    rt::ui::RecordingMessageBoxService boxes;
    QLineEdit typed(QStringLiteral("abc"));
    modMain::ShowInputError(13, QStringLiteral("Type mismatch"), typed);
    EXPECT_EQ(typed.text(), QStringLiteral("0"));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Invalid entry"));
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Error- 13"));
}

TEST(YesNoOptionPair, ReadsWritesAndIgnoresOtherModes) {
    QWidget form;
    auto* yes = new QRadioButton(QStringLiteral("Yes"), &form);
    auto* no = new QRadioButton(QStringLiteral("No"), &form);
    struct Row {
        int mode;
        bool value;
        bool yesBefore;
        bool expected;
        bool yesAfter;
    };
    const Row rows[] = {
        {1, false, true, true, true},   {1, true, false, false, false}, {2, true, false, true, true},
        {2, false, true, false, false}, {2, true, true, true, true},    {3, true, false, false, false},
        {3, false, true, false, true},  {0, true, true, false, true},
    };
    for (const Row& r : rows) {
        (r.yesBefore ? yes : no)->setChecked(true);
        const bool got = modMain::YesNoOptionPair(r.mode, *yes, *no, r.value);
        EXPECT_EQ(got, r.expected) << "mode " << r.mode << " value " << r.value << " yes before "
                                   << r.yesBefore;
        EXPECT_EQ(yes->isChecked(), r.yesAfter) << "mode " << r.mode << " value " << r.value;
        EXPECT_NE(yes->isChecked(), no->isChecked()) << "mode " << r.mode << " value " << r.value;
    }
}

TEST(FormHelpers, FitFormToPicture) {
    QWidget form;
    auto* picture = new QLabel(&form);
    QPixmap image(320, 200);
    image.fill(Qt::blue);
    picture->setPixmap(image);
    form.resize(50, 50);
    StandardFunctions::FitFormToPicture(form, *picture);
    EXPECT_EQ(picture->size(), QSize(320, 200));
    EXPECT_EQ(form.size(), QSize(320, 200));
}

TEST(FormHelpers, ShowHelpTopicOpensThePassedTopic) {
    std::vector<int> opened;
    ui::SetHelpViewer([&](int topic) { opened.push_back(topic); });
    QWidget owner;
    StandardFunctions::ShowHelpTopic(101, owner);
    ui::SetHelpViewer({});
    EXPECT_EQ(opened, std::vector<int>{101});
}

TEST(FormHelpers, EnableTabControlsTouchesOnlyControlsInfrTab) {
    QWidget main;
    auto* frTab = new QWidget(&main);
    frTab->setObjectName(QStringLiteral("frTab"));
    auto* inside = new QLineEdit(frTab);
    auto* outside = new QLineEdit(&main);
    modMain::EnableTabControls(false, main);
    EXPECT_FALSE(inside->isEnabled());
    EXPECT_TRUE(outside->isEnabled());
    EXPECT_TRUE(frTab->isEnabled());
}

} // namespace
