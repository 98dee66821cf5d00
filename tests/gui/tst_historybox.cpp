// The terminal's log box holds the log as it came: whatever reads it (its
// plain text, a screen reader's value and text, a copy) gets the text, with
// no line end the drive did not send, and it wraps the text on the screen
// as a plain text box does, however the text arrives and at any width.

#include "HistoryBox.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

// Set up as the terminal sets up its log box.
void SetUp(QPlainTextEdit& box, int width)
{
    box.setReadOnly(true);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box.setFont(QFont(QStringLiteral("Monospace")));
    box.resize(width, 300);
    box.show();
}

// The box under test beside a plain text box of the same width, which shows
// where the text wraps by itself.
struct SideBySide {
    explicit SideBySide(int width)
    {
        SetUp(box, width);
        SetUp(plain, width);
    }
    HistoryBox box;
    QPlainTextEdit plain;
    void resize(int width)
    {
        box.resize(width, 300);
        plain.resize(width, 300);
        QCoreApplication::processEvents();
    }
};

// Every row the box shows, top to bottom.
QStringList Rows(const QPlainTextEdit& box)
{
    QStringList rows;
    const QTextDocument* doc = box.document();
    for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next()) {
        doc->documentLayout()->blockBoundingRect(b);
        const QTextLayout* layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            rows << b.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
    }
    return rows;
}

bool EndInView(const QPlainTextEdit& box)
{
    QTextCursor end(box.document());
    end.movePosition(QTextCursor::End);
    return box.viewport()->rect().intersects(box.cursorRect(end));
}

QString Copied(QPlainTextEdit& box, int from, int to)
{
    QTextCursor c(box.document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box.setTextCursor(c);
    QApplication::clipboard()->clear();
    box.copy();
    return QApplication::clipboard()->text();
}

// What a screen reader reads of the box: its value, and its text from the
// first character to the last.
QString AccessibleValue(QWidget& box)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    return iface ? iface->text(QAccessible::Value) : QString();
}
QString AccessibleText(QWidget& box)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
    QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
    return text ? text->text(0, text->characterCount()) : QString();
}

QString Printable(QRandomGenerator& rng, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(rng.bounded(33, 127));
    return text;
}

// Words of different lengths, some hyphenated, some long; a line end now
// and then when lineEnds.
QString Words(QRandomGenerator& rng, int length, bool lineEnds)
{
    QString text;
    while (text.size() < length) {
        const int word = rng.bounded(1, rng.bounded(10) == 0 ? 90 : 12);
        for (int i = 0; i < word; ++i)
            text += QChar(rng.bounded(10) == 0 ? '-' : 'a' + rng.bounded(26));
        text += lineEnds && rng.bounded(25) == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
        if (rng.bounded(15) == 0)
            text += QStringLiteral("  ");
    }
    return text.left(length);
}

QString Replies(int length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("IS=10111111\nAL=0000\nIV=2.47\n");
    return text.left(length);
}

QString Text(const QString& kind)
{
    QRandomGenerator rng(11);
    if (kind == QLatin1String("printable"))
        return Printable(rng, 3000);
    if (kind == QLatin1String("words"))
        return Words(rng, 3000, false);
    if (kind == QLatin1String("words and lines"))
        return Words(rng, 3000, true);
    return Replies(3000);
}

}  // namespace

class TestHistoryBox : public QObject {
    Q_OBJECT
private slots:
    void readersGetTheLog_data();
    void readersGetTheLog();
    void copyGivesTheText();
};

void TestHistoryBox::readersGetTheLog_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("chunk");  // characters added at a time
    for (const char* kind : {"printable", "words", "words and lines", "replies"}) {
        QTest::addRow("%s, narrow, a character at a time", kind) << QString::fromLatin1(kind) << 230 << 1;
        QTest::addRow("%s, wide, 40 at a time", kind) << QString::fromLatin1(kind) << 700 << 40;
    }
}

void TestHistoryBox::readersGetTheLog()
{
    QFETCH(QString, kind);
    QFETCH(int, width);
    QFETCH(int, chunk);
    const QString text = Text(kind);
    SideBySide pair(width);
    HistoryBox& box = pair.box;
    QPlainTextEdit& plain = pair.plain;
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const auto readAsTheText = [&](const QString& expected) {
        QCOMPARE(box.toPlainText(), expected);
        QCOMPARE(AccessibleValue(box), expected);
        QCOMPARE(AccessibleText(box), expected);
        plain.setPlainText(expected);
        QCOMPARE(Rows(box), Rows(plain));
    };
    for (int at = 0; at < text.size(); at += chunk)
        box.appendText(text.mid(at, chunk));
    box.moveCursor(QTextCursor::End);
    readAsTheText(text);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(Rows(plain).size() > 20);  // wrapped into many rows

    // Shown anew, part of it (the log cut), and added to again.
    const QString rest = text.mid(1999);
    box.showText(rest.left(600));
    for (int at = 600; at < rest.size(); at += chunk)
        box.appendText(rest.mid(at, chunk));
    box.moveCursor(QTextCursor::End);
    readAsTheText(rest);
    if (QTest::currentTestFailed())
        return;

    // At another width: wrapped anew, the end still in view.
    QVERIFY(EndInView(box));
    pair.resize(width == 230 ? 700 : 230);
    readAsTheText(rest);
    QVERIFY(EndInView(box));
}

void TestHistoryBox::copyGivesTheText()
{
    const QString text = Text(QStringLiteral("printable"));
    SideBySide pair(420);
    HistoryBox& box = pair.box;
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    for (int at = 0; at < text.size(); at += 40)
        box.appendText(text.mid(at, 40));
    if (!QApplication::clipboard())
        QSKIP("no clipboard");
    QCOMPARE(Copied(box, 0, box.document()->characterCount() - 1), text);
    QCOMPARE(Copied(box, 100, 1500), text.mid(100, 1400));
}

QTEST_MAIN(TestHistoryBox)
#include "tst_historybox.moc"
