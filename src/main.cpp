// The program entry. SDL's header turns main into its own wrapper where the
// platform needs one (it converts the wide command line into UTF-8).
#include <SDL.h>

#include "startup/startup.h"

int main(int argc, char** argv) { return TolvaneMain(argc, argv); }
