/*
 * Builds the optional encoder feedback dialog, which holds encoder counts, channel lead direction,
 * single-ended wiring, stall prevention and stall detection, and moves its values between the
 * controls and the settings through an EncoderForm. The constructor lays out three group boxes,
 * connects the options and check boxes, then sets starting values. fill copies the settings into
 * the controls, and writeSettings reads them back through form(). The cw and ccw options each pick
 * one of two phase diagrams through showDiagram. Ticking stall prevention unticks stall detection,
 * and ticking detection unticks prevention.
 */
#include "EncoderDialog.h"

#include "AccessibleState.h"
#include "Configurator.h"
#include "DialogControls.h"
#include "HelpPages.h"
#include "NumberBox.h"
#include "Pictures.h"
#include "Units.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The phase diagrams, drawn for the shaft turning ccw: channel A leads when
// A leads at ccw, B leads when A leads at cw.
const QString ALeadsDiagram = QStringLiteral("EncoderPhaseAB");
const QString BLeadsDiagram = QStringLiteral("EncoderPhaseBA");
// The pixel size of the diagram image itself; the picture label adds its frame border around this
// size in the constructor.
constexpr QSize DiagramSize(164, 76);

}  // namespace

EncoderDialog::EncoderDialog(Configurator& configurator, MainWindowServices& main)
    : SettingsDialog(configurator, main, QStringLiteral("EncoderDialog"),
                     QStringLiteral("Encoder Feedback (optional)"), HelpPage(HelpOpener::EncoderDialogHelp),
                     SummaryBlocks::EncoderBlock)
{
    QGroupBox* encoder = MakeFrame(this, QStringLiteral("FrameEncoder"), QStringLiteral("Encoder"));
    // The counts box takes its range from EncoderForm::CountsRule and is reparented into the
    // Encoder frame below so that the frame's grid can hold it.
    m_counts = numberBox(QStringLiteral("txtEncCounts"), QStringLiteral("Encoder counts per turn"),
                         EncoderForm::CountsRule());
    m_counts->setParent(encoder);
    m_counts->setMaximumWidth(80);
    // Starts with the caption for 8000 counts, the same value the constructor puts in the box at
    // its end; after that, the textChanged connection keeps the caption in step with the box.
    m_lines = MakeLabel(encoder, QStringLiteral("lblLines"), EncoderLinesCaption(8000));
    QLabel* leads = MakeLabel(encoder, QStringLiteral("lblAleadsB"), QStringLiteral("Ch A leads Ch B when shaft turns:"));
    m_cw = MakeOption(encoder, QStringLiteral("optCW"), QStringLiteral("cw"),
                      QStringLiteral("Ch A leads Ch B when shaft turns cw"));
    m_ccw = MakeOption(encoder, QStringLiteral("optCCW"), QStringLiteral("ccw"),
                       QStringLiteral("Ch A leads Ch B when shaft turns ccw"));
    m_picture = MakeLabel(encoder, QStringLiteral("DC7encpic"), QString());
    m_picture->setAccessibleName(QStringLiteral("Encoder phase diagram"));
    m_picture->setFrameShape(QFrame::Panel);
    m_picture->setFrameShadow(QFrame::Sunken);
    // frameWidth is the width of one side of the sunken panel, so twice it is added to each
    // dimension. With a frame width of 1, the label is 166 x 76+2 = 166 x 78, and the 164 x 76
    // pixmap fits inside without being cut.
    const int border = 2 * m_picture->frameWidth();
    m_picture->setFixedSize(DiagramSize + QSize(border, border));
    QLabel* turning = MakeLabel(encoder, QStringLiteral("lblShaftTurning"), QStringLiteral("shaft turning ccw"));
    m_singleEnded = MakeCheck(encoder, QStringLiteral("ChkSingleEnded"), QStringLiteral("Single Ended (not recommended)"));

    // Row 0 holds the counts box and its line caption across both columns, row 1 holds the lead
    // text, row 2 puts the cw/ccw options beside the diagram, and row 3 holds the single-ended
    // box. Column 1 takes the spare width.
    auto* encLayout = new QGridLayout(encoder);
    auto* countsRow = new QHBoxLayout;
    countsRow->addWidget(m_counts);
    countsRow->addWidget(m_lines, 1);
    encLayout->addLayout(countsRow, 0, 0, 1, 2);
    encLayout->addWidget(leads, 1, 0, 1, 2);
    auto* direction = new QVBoxLayout;
    direction->addWidget(m_cw);
    direction->addWidget(m_ccw);
    direction->addStretch(1);
    encLayout->addLayout(direction, 2, 0);
    auto* diagram = new QVBoxLayout;
    diagram->addWidget(m_picture);
    diagram->addWidget(turning, 0, Qt::AlignHCenter);
    encLayout->addLayout(diagram, 2, 1, Qt::AlignLeft);
    encLayout->addWidget(m_singleEnded, 3, 0, 1, 2);
    encLayout->setColumnStretch(1, 1);

    QGroupBox* prevention = MakeFrame(this, QStringLiteral("Frame1"),
                                      QStringLiteral("Stall Prevention (not available in Pulse && Direction mode)"));
    m_prevent = MakeCheck(prevention, QStringLiteral("chkCorrect"),
                          QStringLiteral("Automatically adjust torque utilization to prevent stalling. Use"));
    m_maxTorque = numberBox(QStringLiteral("txtMaxTorque"), QStringLiteral("Maximum torque utilization percent"),
                            EncoderForm::MaxTorqueRule());
    m_maxTorque->setParent(prevention);
    m_maxTorque->setMaximumWidth(50);
    m_hardStopFault = MakeCheck(prevention, QStringLiteral("chkAttemptsFault"),
                                QStringLiteral("Hard stop: fault drive if motor stalls for more than"));
    m_hardStop = numberBox(QStringLiteral("txtAttempts"), QStringLiteral("Hard stop time in msec"),
                           EncoderForm::HardStopRule());
    m_hardStop->setParent(prevention);
    m_hardStop->setMaximumWidth(60);
    auto* prevLayout = new QGridLayout(prevention);
    prevLayout->addWidget(m_prevent, 0, 0);
    prevLayout->addWidget(m_maxTorque, 0, 1);
    prevLayout->addWidget(new QLabel(QStringLiteral("% max"), prevention), 0, 2);
    prevLayout->addWidget(m_hardStopFault, 1, 0);
    prevLayout->addWidget(m_hardStop, 1, 1);
    prevLayout->addWidget(new QLabel(QStringLiteral("msec"), prevention), 1, 2);
    prevLayout->setColumnStretch(3, 1);

    QGroupBox* detection = MakeFrame(this, QStringLiteral("FrameErrLimit"), QStringLiteral("Stall Detection"));
    m_detect = MakeCheck(detection, QStringLiteral("chkStallDetect"),
                         QStringLiteral("Fault drive if motor stalls (or is forced out of position)"));
    auto* detLayout = new QVBoxLayout(detection);
    detLayout->addWidget(m_detect);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(encoder);
    layout->addWidget(prevention);
    layout->addWidget(detection);
    layout->addWidget(standardButtons());
    // None of its buttons is the keyboard's: Escape keeps what was typed.
    setEscapeCancels(false);

    // cw shows the B-leads diagram because both diagrams are drawn for ccw rotation: if A leads
    // when the shaft turns cw, then B leads when it turns ccw.
    connect(m_cw, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showDiagram(BLeadsDiagram);
    });
    connect(m_ccw, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showDiagram(ALeadsDiagram);
    });
    // Checked only after the connections exist, so its toggled handler runs and a diagram is
    // showing before the dialog is first filled.
    m_ccw->setChecked(true);
    // Only ticking clears the other box; unticking leaves it alone, so both boxes can be off at
    // the same time.
    connect(m_prevent, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_detect->setChecked(false);
    });
    connect(m_detect, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_prevent->setChecked(false);
    });
    // The line count follows the text as it is typed.
    connect(m_counts, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_lines->setText(EncoderLinesCaption(LeadingNumber(text))); });
    // Starting values until fill runs: 8000 counts, 100 % torque utilization and a 20 ms hard
    // stop.
    m_counts->setValue(8000);
    m_maxTorque->setValue(100);
    m_hardStop->setValue(20);
}

// Records the chosen diagram name, loads its picture at the diagram size and gives the label a
// spoken value naming the leading channel, because the picture alone says nothing to a screen
// reader.
void EncoderDialog::showDiagram(const QString& name)
{
    m_diagram = name;
    m_picture->setPixmap(PicturePixmap(name, DiagramSize));
    SetShownValue(*m_picture, name == ALeadsDiagram ? QStringLiteral("Ch A leads Ch B, shaft turning ccw")
                                                    : QStringLiteral("Ch B leads Ch A, shaft turning ccw"));
}

// Reads every control into a fresh EncoderForm. cw is true only while the cw option is checked, so
// a ccw choice gives false.
EncoderForm EncoderDialog::form() const
{
    EncoderForm f;
    f.counts = m_counts->value();
    f.maxTorquePct = m_maxTorque->value();
    f.hardStopMs = m_hardStop->value();
    f.cw = m_cw->isChecked();
    f.singleEnded = m_singleEnded->isChecked();
    f.stallPrevent = m_prevent->isChecked();
    f.hardStopFault = m_hardStopFault->isChecked();
    f.stallDetect = m_detect->isChecked();
    return f;
}

void EncoderDialog::fill()
{
    const Settings& s = cfg().settings();
    const EncoderForm f = EncoderForm::FromSettings(s);
    m_counts->setValue(f.counts);
    m_maxTorque->setValue(f.maxTorquePct);
    (f.cw ? m_cw : m_ccw)->setChecked(true);
    m_singleEnded->setChecked(f.singleEnded);
    // In the opener's order: each box's tick rule runs as a click's would.
    m_prevent->setChecked(s.StallPrevent);
    // Detection is ticked after prevention. If the settings hold both as on, detection's handler
    // unticks prevention, and the dialog ends with only detection ticked.
    m_detect->setChecked(s.StallDetect);
    m_hardStop->setValue(f.hardStopMs);
    m_hardStopFault->setChecked(f.hardStopFault);
}

void EncoderDialog::writeSettings()
{
    // Writes back whatever form() collects at this moment, so the values go to the settings as the
    // controls currently show them.
    form().writeTo(cfg().settings());
}
