/*
 * Hands the command-line arguments to demoMain unchanged and exits with whatever code it returns.
 */
#include "platform/program_entry.h"

int main(int argc, char** argv) {
    return demoMain(argc, argv);
}
