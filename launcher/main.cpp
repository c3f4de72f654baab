// The program `start`: the launcher on a real window.
#include "launcher/launcher.h"

int main() {
  return 0;
}
