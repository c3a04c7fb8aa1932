#pragma once
// Texts built into the program (toolkit/tekst/, made resources in toolkit/CMakeLists.txt): they
// are part of the program, not data that a school could lose or change.
#include <QString>

// The text of the built-in file `naam` (":/tekst/<naam>"); empty when there is none.
QString IngebouwdeTekst(const QString& naam);
