#pragma once

class QApplication;

// A field's hint reads at 4.5:1 on its ground. A style sheet that gives a
// field its text colour also makes that colour at half strength its hint
// colour, too faint to read; this puts the theme's hint colour back on every
// field, however often the field is polished again.
namespace ReadablePlaceholders {
void install(QApplication &app);
}
