#pragma once
// The installed game runs with the group that may write the shared top 10, and with nothing
// more: at the very start it opens that one file with the group's rights and gives the group up
// for good, before any library or screen runs. A fault anywhere in the game can then at worst
// touch the score file, through the one handle it keeps.

// Returns the handle on the shared score file, or -1 when the game was not started with the
// group's rights or the file cannot be opened (the game then reaches the file by its path, with
// the player's own rights, and reports what goes wrong there). Ends the program when the group
// cannot be given up.
int OpenGedeeldeScoresEnLaatGroepLos();
