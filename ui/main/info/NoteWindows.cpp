#include "ui/main/info/NoteWindows.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The white panel that carries a note's labels, with the OK button below it.
QVBoxLayout* NotePanel(QDialog& window, QPushButton* ok) {
    auto* panel = new QFrame(&window);
    panel->setObjectName(QStringLiteral("fraNote"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel->setPalette(pal);
    auto* text = new QVBoxLayout(panel);
    text->setContentsMargins(8, 8, 8, 8);
    text->setSpacing(8);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(panel, 1);
    if (ok) {
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addStretch();
        layout->addLayout(buttons);
    }
    return text;
}

QLabel* NoteLabel(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

frmContributions::frmContributions()
    : InfoWindow("frmContributions", QStringLiteral("Capital Contributions from Employee"), 4530, 2520,
                 Border::Fixed, Placement::CentreScreen) {
    cmdok = MakeOkButton("cmdok", QStringLiteral("OK"), false);
    QVBoxLayout* text = NotePanel(*this, cmdok);
    text->addWidget(
        NoteLabel(QStringLiteral("Contribution is as at the start of the Period of Review."), "Label1"));
    text->addWidget(
        NoteLabel(QStringLiteral("If a pre-existing car and a contribution was made at the original "
                                 "employer purchase date, ie before the start of the Period of Review, "
                                 "then the contribution should be shown by reducing the Actual Purchase "
                                 "Price."),
                  "Label2"),
        1);
}

frmEuroIVInfo::frmEuroIVInfo()
    : InfoWindow("frmEuroIVInfo", QStringLiteral("Euro IV Info"), 4545, 2040, Border::Sizable,
                 Placement::Default) {
    cmdok = MakeOkButton("cmdok", QStringLiteral("OK"), false);
    QVBoxLayout* text = NotePanel(*this, cmdok);
    text->addWidget(
        NoteLabel(QStringLiteral("If the car is diesel and the car meets the European Community standard "
                                 "(Euro IV) for cleaner cars then the 3% supplement is not applied."),
                  "Label1"),
        1);
}

frmInfo::frmInfo()
    : InfoWindow("frmInfo", QStringLiteral("Information"), 3900, 2220, Border::Sizable,
                 Placement::CentreScreen) {
    lblInfo = NoteLabel(QStringLiteral("Information"), "lblInfo");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo, 1);
}

frmTaxBenefit::frmTaxBenefit()
    : InfoWindow("frmTaxBenefit", QStringLiteral("Tax Benefit"), 4680, 2340, Border::Fixed,
                 Placement::Default) {
    auto box = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    txtPercentageCharge = box("txtPercentageCharge");
    txtPercentageCharge->setReadOnly(true);
    txtCarAvailability = box("txtCarAvailability");
    txtTaxYear = box("txtTaxYear");
    cmdOK = MakeOkButton("cmdOK", QStringLiteral("OK"), false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Percentage Charge"), txtPercentageCharge);
    form->addRow(QStringLiteral("Car Availability (Days)"), txtCarAvailability);
    form->addRow(QStringLiteral("Tax Year"), txtTaxYear);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);
}
