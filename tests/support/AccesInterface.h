// Test access to an Interface: its private parts, and the whole program run in a test (Harnais.h).

#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

#include "Harnais.h"
#include "Interface.h"

// Reaches the parts of an Interface that tests prepare or read: the view
// state, the screen, the font, the icon table and the drawing helpers.
class AccesInterface {
public:
    static Application& application(Interface& interface) { return interface.application; }
    static int& colonneFocus(Interface& interface) { return interface.saColonneFocus; }
    static int& ligneFocus(Interface& interface) { return interface.saLigneFocus; }
    static int& premiereLigne(Interface& interface) { return interface.saPremiereLigne; }
    static int& menu(Interface& interface) { return interface.sonMenu; }
    static std::string& suppression(Interface& interface) { return interface.saSuppression; }

    static SDL_Surface* ecran(Interface& interface) { return interface.sonEcran; }
    static TTF_Font*& police(Interface& interface) { return interface.saPolice; }
    static SDL_Color couleurFocus(const Interface& interface) { return interface.saCouleurFocus; }
    static const std::map<std::string, SDL_Surface*>& icones(const Interface& interface)
    {
        return interface.sesIcones;
    }
    // The seven theme images: background, foreground, menu background, menu
    // focus, folder, file and unknown icons.
    static std::vector<SDL_Surface*> imagesDuTheme(const Interface& interface)
    {
        return {interface.sonFond,         interface.sonPremierPlan,  interface.sonFondMenu,
                interface.sonFocusMenu,    interface.sonIconeDossier, interface.sonIconeFichier,
                interface.sonIconeInconnue};
    }

    static void dessinerBatterie(Interface& interface, int lecture, int f)
    {
        interface.dessinerBatterie(lecture, f);
    }

    static void dessinerAvancement(Interface& interface, const Application::Avancement& avancement,
                                   int f)
    {
        interface.dessinerAvancement(avancement, f);
    }
    static void montrerAvancement(Interface& interface, const Application::Avancement& avancement)
    {
        interface.montrerAvancement(avancement);
    }
    // What follows every operation: the frame kept under the box released.
    static void finirOperation(Interface& interface) { interface.finirOperation(); }
    // A paste or a delete as the menu runs it, on the rows as they are.
    static void coller(Interface& interface, const std::string& cible)
    {
        Application::Contenu contenu = interface.application.getSonContenu();
        interface.coller(cible, contenu);
    }
    static void supprimer(Interface& interface, const std::string& nom)
    {
        Application::Contenu contenu = interface.application.getSonContenu();
        interface.supprimer(nom, contenu);
    }

    // The destructor leaves the icon images to the end of the process; a
    // test process goes on to the next test, so they are released here.
    static void libererIcones(Interface& interface)
    {
        for (auto& [extension, image] : interface.sesIcones) {
            SDL_FreeSurface(image);
        }
        interface.sesIcones.clear();
    }
};
