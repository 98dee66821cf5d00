#pragma once

#include "Printout.h"

#include <QList>
#include <QString>

// The printout's lines as plain text, each indented to its column with
// blanks, as a page shows them: what the printout tests compare.
QString PrintoutText(const QList<PrintLine>& lines);
