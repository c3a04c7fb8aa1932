#pragma once
class QApplication;

// Prepares the application as every run and every test of the screens needs it: one look on
// every desktop, Dutch standard buttons, and a program that ends only when the game ends it.
void InitToepassing(QApplication& app);
