/*
 * Hands the command line to wp::app::Main, whose result becomes the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return wp::app::Main(argc, argv); }
