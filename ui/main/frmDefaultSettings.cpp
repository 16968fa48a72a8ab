#include "ui/main/frmDefaultSettings.h"

#include "ui/main/MainWindowAccess.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPointer<frmDefaultSettings>& Instance() {
    static QPointer<frmDefaultSettings> instance;
    return instance;
}

struct Note {
    const char* caption;
    const char* heading;
    const char* body;
};

// The body pieces joined as they stand; "\r\n" marks the one line break of notes 3 and 4.
const Note kNotes[] = {
    {"Employer Employee Default Settings", "Employer & Employee Details",
     "To save the current details entered on this "
     "page (except for Names and Ref.) as the default "
     "for all new plans click on the button Set as default."},
    {"Employee with a disability", "Employee with a disability",
     "If an employee has a disability and is required to drive an automatic he is "
     "entitled to be assessed by reference to the CO2 emission figures for an "
     "equivalent manual car (which will be lower). The program will prompt you "
     "about this option at the point of selecting the car."},
    {"NBV", "NBV",
     "Tick Auto calc to enable the program to calculate the NBV, both employer and "
     "employee, as at the start of the period of review. "
     "This is calculated by applying the employers depreciation policy for the "
     "period from the original employer purchase date up to the start of the "
     "period of review. \r\n"
     "Note - all accounting years are assumed to end on 5th April. "
     "You may un-tick the Auto calc box and enter your own known values if "
     "required. The resulting values will be used as the starting point for the period of "
     "review. "},
    {"Tax WDV", "Tax WDV",
     " "
     "Tick Auto calc to enable the program to calculate the Tax written down value "
     "as at the start of the period of review. "
     "This is calculated by giving writing down allowances for the period from the "
     "original employer purchase date up to the start of the period of review. \r\n"
     "Note - all accounting years are assumed to end on 5th April. "
     "You may un-tick the Auto calc box and enter your own known values if required."
     "The resulting values will be used as the starting point for the period of review. "},
};

} // namespace

frmDefaultSettings& frmDefaultSettings::Load() {
    if (!Instance())
        Instance() = new frmDefaultSettings();
    return *Instance();
}

frmDefaultSettings* frmDefaultSettings::Loaded() {
    return Instance().data();
}

frmDefaultSettings::frmDefaultSettings() : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmDefaultSettings"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(ui::Px(5385), ui::Px(3015));

    auto* frame = new QFrame(this); // drawn around the note
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Sunken);
    Label1 = new QLabel(frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = new QLabel(frame);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* note = new QVBoxLayout(frame);
    note->setContentsMargins(8, 6, 8, 6);
    note->addWidget(Label1);
    note->addWidget(Label2, 1);

    cmdok = new QPushButton(QStringLiteral("OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdok);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    connect(cmdok, &QPushButton::clicked, this, &frmDefaultSettings::cmdok_Click);

    choose(dstDefaultSettings);
}

void frmDefaultSettings::choose(int16_t idata) {
    if (idata < dstDefaultSettings || idata > dstTaxWDV)
        return;
    const Note& n = kNotes[idata - 1];
    setWindowTitle(QString::fromUtf8(n.caption));
    Label1->setText(QString::fromUtf8(n.heading));
    Label2->setText(QString::fromUtf8(n.body));
    // The design's height, or more when the desktop's font needs it for the whole note.
    auto* frame = static_cast<QFrame*>(Label2->parentWidget());
    const QMargins outer = layout()->contentsMargins();
    const QMargins inner = frame->layout()->contentsMargins();
    const int border = 2 * frame->frameWidth();
    const int labelWidth = width() - outer.left() - outer.right() - border - inner.left() - inner.right();
    const int noteHeight = border + inner.top() + Label1->sizeHint().height() + frame->layout()->spacing() +
                           Label2->heightForWidth(labelWidth) + inner.bottom();
    const int needed =
        outer.top() + noteHeight + layout()->spacing() + cmdok->sizeHint().height() + outer.bottom();
    setFixedHeight(std::max(ui::Px(3015), needed));
}

void frmDefaultSettings::cmdok_Click() {
    close();
}
