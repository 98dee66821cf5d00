#pragma once

#include <QPlainTextEdit>

// The terminal's log box: read-only text that only grows at its end, or is
// shown anew. It holds the log's lines as they came, one paragraph each, so
// that whatever reads the box (its plain text, a screen reader, a copy)
// gets the log itself; a line the drive sends without line ends wraps on
// the screen only.
class HistoryBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit HistoryBox(QWidget* parent = nullptr);

    // Lines end with "\n".
    void showText(const QString& text);
    void appendText(const QString& text);

protected:
    // A box that shows the end of the log goes on showing it at its new
    // width, however many rows the lines now wrap into.
    void resizeEvent(QResizeEvent* event) override;
};
