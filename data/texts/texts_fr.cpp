// French texts by key.
#include "data/texts/texts.h"

namespace localtexts {
namespace {

// One row per key, kept on one line each.
// clang-format off
constexpr Row kRows[] = {
    {1, "La connexion au Serveur n’est pas possible."},
    {2, "Touchez l’écran."},
    {3, "Dans ce jeu, vous devez\ngagner le plus de surface\npossible avec des gestes vers le haut,\nle bas, la gauche et la droite."},
    {4, "Je vais vous expliquer\nles commandes."},
    {5, "Faites un geste vers la droite\npour acquérir la surface.\nVous pouvez le faire n’importe où sur l’écran."},
    {6, "Faites un geste vers le haut."},
    {7, "Faites un geste vers la gauche."},
    {8, "Faites un geste vers le bas."},
    {9, "Vous avez fini d’acquérir\nla surface. Bravo! Si vous\nvoulez annuler le tracé d’une ligne,\ntouchez simplement l’écran."},
    {10, "Je vais maintenant vous expliquer\ncomment vous déplacer sur la surface\nque vous avez déjà acquise."},
    {11, "Si vous faites un geste le long\ndes bords de la surface acquise,\nvous vous déplacerez dans ce sens\nle long des bords."},
    {12, "Faites un geste vers la gauche."},
    {13, "Si vous voulez vous arrêter en\nvous déplaçant, touchez simplement\nl’écran légèrement."},
    {14, "Touchez l’écran."},
    {16, "Je vais maintenant vous expliquer l’interface."},
    {17, "Voici l’écran où l’on\nchoisit le chapitre."},
    {18, "La partie marquée est le chapitre.\nChaque chapitre a 5 niveaux.\nUne fois tous les niveaux terminés,\nvous passez au chapitre suivant."},
    {19, "Ceci sert à se connecter à Facebook."},
    {20, "Si vous vous connectez, vous voyez\nles scores de vos amis, et\nvous pouvez donner et recevoir\ndes items avec eux."},
    {21, "Si vous choisissez un chapitre,\nvous verrez l’écran suivant.\nVous pouvez choisir le niveau,\nles attributs et les items."},
    {22, "La partie marquée est le\nniveau. Vous pouvez rejouer les\nniveaux déjà terminés\nen les sélectionnant."},
    {23, "Ceci montre les ennemis et les\nattributs du niveau choisi."},
    {24, "Voici l’attribut choisi."},
    {25, "Vous pouvez choisir l’attribut,\net l’acheter ou l’améliorer\navec de l’or. Vous gagnez de l’or\npendant le jeu."},
    {26, "Voici l’item que vous avez\nactuellement choisi."},
    {27, "Vous pouvez choisir l’item\net acheter des choses avec de l’or."},
    {28, "Enfin, voici le bouton de\ndépart. Pour lancer le jeu,\nil vous faut un pinceau."},
    {29, "Félicitations, vous avez fini\nle tutoriel. Nous allons maintenant\nterminer le tutoriel et passer\nau choix du chapitre."},
    {30, "Une image spéciale apparaît dans chaque chapitre."},
    {31, "Pour tracer une ligne fine, faites un geste dans le sens opposé à votre déplacement."},
    {32, "Pour tracer depuis un coin, refaites un geste dans le sens voulu une fois près du coin."},
    {33, "Si vous vous connectez à Facebook, vous pouvez voir les scores de vos amis."},
    {34, "Si vous invitez vos amis, vous gagnez des pinceaux. Vous pouvez envoyer une invitation par personne et par jour."},
    {35, "Vous pouvez voir ici les pinceaux envoyés par vos amis."},
    {36, "Attribut Attaque facile : quand vous acquérez une surface, vous attaquez davantage."},
    {37, "Surface de départ accrue : vous commencez le jeu avec une surface plus grande."},
    {38, "Blocage des altérations : vous bloquez les attaques du boss. Attaques bloquables : évanouissement, sommeil, gel, confusion"},
    {39, "Vitesse accrue : en prenant cet item, votre vitesse double pendant 5 secondes."},
    {40, "Silence : en prenant cet item, le boss ne peut pas attaquer pendant 20 secondes."},
    {41, "Vitesse réduite : en prenant cet item, la vitesse de déplacement des ennemis est divisée par deux pendant 20 secondes."},
    {42, "Si vous choisissez un attribut, une compétence d’attaque de cet attribut apparaîtra pendant le jeu."},
    {44, "attribut"},
    {45, "Si vous vous connectez maintenant à votre compte Facebook, vous recevrez 5 BRUSH de plus."},
    {46, "Aucun item n’a été choisi."},
    {47, "Vous avez déjà acheté cet item."},
    {48, "Vous pouvez choisir au maximum 2 items par partie."},
    {49, "Vous n’avez pas assez d’or pour cet achat."},
    {50, "Voulez-vous aller à la boutique?"},
    {51, "Vous ne pouvez pas lancer le jeu car vous n’avez aucun pinceau."},
    {52, "Vous n’avez pas assez de rubis pour cet achat."},
    {53, "Voulez-vous terminer le jeu?"},
    {54, "Si vous laissez un avis, vos pinceaux seront rechargés."},
    {55, "Enregistré dans la galerie. Voulez-vous aller à la galerie?"},
    {56, "Les chapitres difficiles ont été révélés."},
    {57, "Le bouclier va disparaître car la force du mal est à son comble."},
    {58, "Attribut Attaque facile"},
    {59, "Surface de départ accrue"},
    {60, "Blocage des altérations"},
    {61, "Vitesse accrue"},
    {62, "Silence"},
    {63, "Vitesse réduite"},
    {64, "Vous pouvez recevoir des récompenses après avoir lancé le jeu."},
    {65, "Vous ne pouvez utiliser qu’un GIFTCODE par heure."},
    {66, "Ce GIFTCODE est incorrect."},
    {67, "Ce GIFTCODE a déjà été utilisé."},
    {68, "Nuvoka émet le GIFTCODE"},
    {69, "Voulez-vous aller à l’écran d’accueil et quitter le jeu?"},
    {70, "Si vous terminez avec 3 étoiles, la photo sera enregistrée dans la galerie."},
    {71, "Il est possible d’utiliser l’item"},
    {72, "Vous ne pouvez jouer qu’après la mise à jour vers la dernière version."},
    {73, "Une nouvelle version est disponible. Voulez-vous la mettre à jour?"},
    {74, "Jouez maintenant!"},
    {75, "%s a envoyé BRUSH."},
    {76, "Vide"},
    {77, "Attaque"},
    {78, "Or"},
    {79, "Rapide"},
    {80, "Silence"},
    {81, "Lent"},
};
// clang-format on

}  // namespace

// Line breaks are set by hand in the tutorial rows, between keys 3 and 29, and have to be placed
// again when such a text is reworded, because a longer word does not move them. From key 30 on the
// texts hold no break, so any wrapping there has to come from the code that shows them. Some keys
// share a text, such as 2 and 14 or 7 and 12, yet remain separate rows, so that one can be
// reworded without the other. Keys 15 and 43 are absent, which puts key 42 at index 40 and key 44
// at index 41.
std::span<const Row> french() {
  // The conversion from array to span supplies the length, 79, which is also the bound for
  // indexing; the span does no range check of its own. Copying a Row copies its key and pointer,
  // not the characters, and the pointer remains good because string literals live as long as the
  // program. The literals are plain ones rather than u8 ones, which in C++20 have type char8_t and
  // would not convert to the const char* in Row. In UTF-8, "Touchez l’écran." is 16 characters but
  // 19 bytes: three for the curly apostrophe and two for é.
  return kRows;
}

}  // namespace localtexts
