// Every header of QtGui starts here. This folder comes first on the include path of the rules
// library and of the suites that test it, so that a header of QtGui there stops the build
// instead of slipping in through the path that Qt Core shares with the other modules.
#error "hutsel_core and the suites of its rules link Qt Core only: no QtGui header here"
