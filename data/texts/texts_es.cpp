// Spanish texts by key.
#include "data/texts/texts.h"

namespace localtexts {
namespace {

// One row per key, kept on one line each.
// clang-format off
constexpr Row kRows[] = {
    {1, "No se puede conectar al servidor."},
    {2, "Toca la pantalla."},
    {3, "Es un juego en el que\ndebes ganar la mayor área\nposible con gestos hacia arriba,\nabajo, izquierda y derecha."},
    {4, "Te explicaré\nlos controles."},
    {5, "Desliza hacia la derecha\npara conseguir el área.\nPuedes hacerlo en cualquier parte de la pantalla."},
    {6, "Desliza hacia arriba."},
    {7, "Desliza hacia la izquierda."},
    {8, "Desliza hacia abajo."},
    {9, "Has terminado de conseguir\nel área. ¡Buen trabajo! Si\nquieres cancelar el trazo de una línea,\nsolo toca la pantalla."},
    {10, "Ahora te explicaré cómo\nmoverte sobre el área que\nya has conseguido."},
    {11, "Si deslizas a lo largo de los\nbordes del área conseguida,\nte moverás en esa dirección\npor los bordes."},
    {12, "Desliza hacia la izquierda."},
    {13, "Si quieres detenerte mientras\nte mueves, solo toca la pantalla\nsuavemente."},
    {14, "Toca la pantalla."},
    {16, "Ahora te explicaré la interfaz."},
    {17, "Esta es la pantalla donde\nse elige el capítulo."},
    {18, "La parte marcada es el capítulo.\nCada capítulo tiene 5 fases.\nCuando superes todas las fases,\npodrás pasar al siguiente capítulo."},
    {19, "Esto sirve para iniciar sesión en Facebook."},
    {20, "Si inicias sesión, podrás ver\nlas puntuaciones de tus amigos\ny podrás dar y recibir\nitems con ellos."},
    {21, "Si eliges un capítulo,\nverás la siguiente pantalla.\nPuedes elegir la fase,\nlos atributos y los items."},
    {22, "La parte marcada es la\nfase. Puedes volver a jugar\nlas fases superadas\nal seleccionarlas."},
    {23, "Aquí ves los enemigos y los\natributos de la fase elegida."},
    {24, "Este es el atributo elegido."},
    {25, "Puedes elegir el atributo,\ny comprarlo y mejorarlo\ncon oro. Puedes ganar oro\ndurante el juego."},
    {26, "Este es el item que tienes\nelegido ahora."},
    {27, "Puedes elegir el item\ny comprar cosas con oro."},
    {28, "Por último, este es el botón\nde inicio. Para empezar el juego\nnecesitarás un pincel."},
    {29, "Enhorabuena por terminar\nel tutorial. Ahora terminaremos\nel tutorial y pasaremos a\nelegir el capítulo."},
    {30, "En cada capítulo aparece una imagen especial."},
    {31, "Si quieres trazar una línea fina, desliza en la dirección contraria a la que te mueves."},
    {32, "Si quieres trazar desde la esquina, vuelve a deslizar en esa dirección cuando estés cerca de la esquina."},
    {33, "Si inicias sesión en Facebook, podrás ver las puntuaciones de tus amigos."},
    {34, "Si invitas a tus amigos, puedes ganar pinceles. Puedes enviar una invitación por persona al día."},
    {35, "Aquí puedes ver los pinceles que te enviaron tus amigos."},
    {36, "Atributo de ataque fácil: al conseguir un área, atacas más."},
    {37, "Área inicial ampliada: empiezas el juego desde un área más grande."},
    {38, "Bloqueo de estados: bloqueas ataques del jefe. Ataques que se pueden bloquear: desmayo, sueño, congelación, confusión"},
    {39, "Aumento de velocidad: al conseguir este item, tu velocidad se duplica durante 5 segundos."},
    {40, "Silencio: al conseguir este item, el jefe no puede atacar durante 20 segundos."},
    {41, "Reducción de velocidad: al conseguir este item, la velocidad de movimiento de los enemigos se reduce a la mitad durante 20 segundos."},
    {42, "Si eliges un atributo, durante el juego aparecerá una habilidad de ataque acorde con ese atributo."},
    {44, "atributo"},
    {45, "Si inicias sesión ahora en tu cuenta de Facebook, recibirás 5 BRUSH más."},
    {46, "No se ha seleccionado ningún item."},
    {47, "Ya has comprado este item."},
    {48, "Puedes elegir un máximo de 2 items por partida."},
    {49, "No tienes suficiente oro para esta compra."},
    {50, "¿Quieres ir a la tienda?"},
    {51, "No puedes empezar el juego porque no tienes pinceles."},
    {52, "No tienes suficientes rubíes para esta compra."},
    {53, "¿Deseas finalizar el juego?"},
    {54, "Si dejas una reseña, tus pinceles se rellenarán."},
    {55, "Guardado en la galería. ¿Quieres ir a la galería?"},
    {56, "Se han revelado los capítulos difíciles."},
    {57, "El escudo desaparecerá porque la fuerza del mal está al máximo."},
    {58, "Atributo de ataque fácil"},
    {59, "Área inicial ampliada"},
    {60, "Bloqueo de estados"},
    {61, "Aumento de velocidad"},
    {62, "Silencio"},
    {63, "Reducción de velocidad"},
    {64, "Puedes recibir premios después de ejecutar el juego."},
    {65, "Solo puedes usar un GIFTCODE por hora."},
    {66, "Este GIFTCODE no es correcto."},
    {67, "Este GIFTCODE ya se ha usado."},
    {68, "Nuvoka emite el GIFTCODE"},
    {69, "¿Quieres ir a la pantalla de inicio y salir del juego?"},
    {70, "Si superas la fase con 3 estrellas, la foto se guardará en la galería."},
    {71, "Puedes utilizar el item"},
    {72, "Solo puedes jugar después de actualizar a la versión más reciente."},
    {73, "Hay una nueva versión disponible. ¿Quieres actualizar?"},
    {74, "¡Juega ya!"},
    {75, "%s le ha enviado BRUSH."},
    {76, "Vacío"},
    {77, "Ataque"},
    {78, "Oro"},
    {79, "Rápido"},
    {80, "Silencio"},
    {81, "Lento"},
};
// clang-format on

}  // namespace

// Key order is a rule for whoever edits the table, and nothing here checks it. A search that
// halves the table begins at index 39 of the 79 rows, which holds key 41, and looks for key 44
// after it; a row put out of order could then be missed though it is present. Keys 15 and 43 have
// no row. Figures such as the 5 seconds in row 39 and the 20 in rows 40 and 41 are plain text, not
// taken from game values, so a change of those effects has to be made here by hand as well.
std::span<const Row> spanish() {
  // The name kRows is shared with the other language files without a clash, because the unnamed
  // namespace gives each file its own array; this function is the way to reach the Spanish one
  // from outside. The span views that array in place, and its elements are const, so a caller who
  // needs a changed text, such as row 75 with "%s" filled in, has to build a separate string.
  // Accented letters and the opening marks take two bytes in UTF-8: "¡Juega ya!" is 10 characters
  // and 11 bytes.
  return kRows;
}

}  // namespace localtexts
