#include "HistoryBox.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {

// The log's scroll bar is drawn again at every addition, since its thumb
// moves. Its groove, drawn by the style as a gradient, is filled flat here:
// a gradient over the bar's whole height is handed to a pool of threads in
// stripes, and waking them at every addition cost more than the rest of
// the bar together.
class FlatGrooveStyle : public QProxyStyle {
public:
    // Over the style the program runs with.
    FlatGrooveStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarGroove)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider rest(*bar);
        painter->fillRect(rest.rect, rest.palette.window().color().darker(104));
        rest.subControls &= ~SC_ScrollBarGroove;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }
};

}  // namespace

HistoryBox::HistoryBox(QWidget* parent) : QPlainTextEdit(parent)
{
    // Read only, and only ever grows or is shown anew: nothing to undo.
    setUndoRedoEnabled(false);
    auto* style = new FlatGrooveStyle;
    style->setParent(this);
    verticalScrollBar()->setStyle(style);
    // Filled with its own background, the scroll bar covers what lies under
    // it, so the frames and the window beneath need not be drawn again.
    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()})
        bar->setAutoFillBackground(true);
}

void HistoryBox::showText(const QString& text)
{
    setPlainText(text);
}

void HistoryBox::appendText(const QString& text)
{
    if (text.isEmpty())
        return;
    // At the end of the last line: only that paragraph and the new ones are
    // laid out again.
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

void HistoryBox::resizeEvent(QResizeEvent* event)
{
    const QScrollBar* bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QPlainTextEdit::resizeEvent(event);
    if (atEnd)
        verticalScrollBar()->setValue(bar->maximum());
}
