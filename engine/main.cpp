// The program entry of every deliverable. The command line is not used.
#include "engine/system.h"

int main(int, char**) {
    return WinMain("", 1);
}
