#include "Console.h"
#include "Interface.h"
#include "Reveil.h"

// The whole run takes place inside the construction of the Interface; its
// destruction closes the font and shuts the libraries down. The one argument
// there can be is the place that a launch hands the restarted browser. A
// signal that ended the loop gives the status a shell gives for it.
int main(int argc, char** argv)
{
    // A browser that died without shutting SDL down can have left the
    // console in a state where SDL would wait for it for ever.
    Console::reprendre();
    {
        Interface interface(argc > 1 ? argv[1] : "");
    }
    const int numero = Reveil::signalDeFin();
    return numero == 0 ? 0 : 128 + numero;
}
