// treadfire: command line, backend choice and the main loop.
#include "app/App.h"

int main(int argc, char** argv) {
    return RunTreadfire(argc, argv);
}
