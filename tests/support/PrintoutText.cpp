/*
 * Column n gets n-1 leading blanks, none below column 1, then a newline.
 */
#include "PrintoutText.h"

QString PrintoutText(const QList<PrintLine>& lines)
{
    QString text;
    for (const PrintLine& l : lines)
        text += QString(qMax(0, l.column - 1), QLatin1Char(' ')) + l.text + QLatin1Char('\n');
    return text;
}
