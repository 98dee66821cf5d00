#include "Configurator.h"
#include "DriveImage.h"
#include "EmptyMotorDatabase.h"
#include "ExtractUploadData.h"
#include "SampleMotor.h"
#include "ScriptedPrompt.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// The upload's step after the checksum: a drive image into the application.
class TestExtractUploadData : public QObject {
    Q_OBJECT
private slots:
    void extractUploadData();
    void extractUploadDataWithoutDatabase();
};

void TestExtractUploadData::extractUploadData()
{
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    Configurator app(prompt);
    QVERIFY(OpenEmptyMotorDatabase(app, dir));
    // The motor selected before has another rotor: the inertia must come
    // from the drive's motor, added and selected first.
    MotorRecord before = SampleMotor("KV17-A", 1.0);
    before.inertia = 100;
    QCOMPARE(app.motors().AddMotorRecord(before), MotorStore::AddResult::Added);
    app.selectModel(1);

    // A drive configured for a 4 A database motor at 5 A, velocity mode.
    Settings drive;
    drive.OperatingMode = 3;
    drive.ControlMode = 11;
    drive.VelAnalog = true;
    drive.RunCurrent = 5.0;
    drive.IdleCurrentPct = 60;
    drive.InertiaRatio = 3.0;
    QByteArray image = DownloadString(drive, SampleMotor("KV23-NEW", 4.0));
    AddChecksum(image);

    ExtractUploadData(app, image);
    QCOMPARE(app.motors().partNumbers(), QStringList({"KV17-A", "KV23-NEW"}));
    QCOMPARE(app.databaseMotor().partNumber, QStringLiteral("KV23-NEW"));
    QCOMPARE(float(app.settings().RunCurrent), 5.0f);  // 1.5 x 4 A = 6 A allows it
    QCOMPARE(app.settings().IdleCurrentPct, 60);
    QVERIFY2(std::fabs(app.settings().InertiaRatio - 3.0) < 0.05, qPrintable(QString::number(app.settings().InertiaRatio)));
    QCOMPARE(app.motionDesc(), QStringLiteral("Velocity Mode"));

    // The same image again adds nothing; on a 220 V model the current is held.
    app.selectModel(4);
    ExtractUploadData(app, image);
    QCOMPARE(app.motors().partNumbers().size(), 2);
    QCOMPARE(float(app.settings().RunCurrent), 3.2f);

    // No load at all, as a value and as a ratio: none comes back, not a
    // negative load.
    drive.InertiaAsRatio = false;
    drive.LoadInertia = 0;
    image = DownloadString(drive, SampleMotor("KV23-NEW", 4.0));
    AddChecksum(image);
    ExtractUploadData(app, image);
    QVERIFY(!app.settings().InertiaAsRatio);
    QCOMPARE(app.settings().LoadInertia, 0.0);
    image[76] = 0;  // anti-resonance frequency 0
    image[77] = 0;
    image[7] = static_cast<char>(image[7] | 128);  // as a ratio
    AddChecksum(image);
    ExtractUploadData(app, image);
    QVERIFY(app.settings().InertiaAsRatio);
    QCOMPARE(app.settings().InertiaRatio, 0.0);
}

void TestExtractUploadData::extractUploadDataWithoutDatabase()
{
    ScriptedPrompt prompt;
    Configurator app(prompt);  // no database: the drive's motor cannot be added
    app.selectModel(1);
    Settings drive;
    drive.InertiaRatio = 3.0;
    QByteArray image = DownloadString(drive, SampleMotor("KV23-NEW", 4.0));
    AddChecksum(image);
    ExtractUploadData(app, image);
    QVERIFY(!app.motors().hasCurrent());
    QVERIFY2(std::fabs(app.settings().InertiaRatio - 3.0) < 0.05, qPrintable(QString::number(app.settings().InertiaRatio)));
    QVERIFY(prompt.messages.isEmpty());
}

QTEST_GUILESS_MAIN(TestExtractUploadData)
#include "tst_extractuploaddata.moc"
