#include "Interface.h"

// The whole run takes place inside the construction of the Interface; its
// destruction closes the font and shuts the libraries down.
int main(int, char**)
{
    {
        Interface interface;
    }
    return 0;
}
