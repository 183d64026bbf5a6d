#include "colouring/Crayons.h"

// The colour a crayon selects is bright; the scale below it starts at a darker tone of it.
// The black crayon is (12,12,12), not border black, so its areas can be filled again; the
// white one is (253,249,249), not paper white, so the keyboard fill passes it by.
const std::array<Crayon, 16> Crayons = {{
    {"Image2", QRect(4, 9, 64, 64), MakeColourRef(221, 4, 4), MakeColourRef(151, 3, 3)},
    {"Image3", QRect(4, 76, 65, 65), MakeColourRef(3, 133, 52), MakeColourRef(2, 102, 39)},
    {"Image4", QRect(4, 144, 65, 65), MakeColourRef(3, 72, 176), MakeColourRef(3, 53, 129)},
    {"Image5", QRect(4, 212, 65, 65), MakeColourRef(153, 51, 153), MakeColourRef(119, 35, 119)},
    {"Image6", QRect(4, 280, 65, 65), MakeColourRef(153, 102, 51), MakeColourRef(116, 76, 35)},
    {"Image7", QRect(4, 347, 65, 65), MakeColourRef(255, 147, 19), MakeColourRef(190, 109, 13)},
    {"Image8", QRect(4, 415, 65, 65), MakeColourRef(255, 102, 153), MakeColourRef(216, 4, 75)},
    {"Image9", QRect(4, 483, 65, 65), MakeColourRef(255, 255, 51), MakeColourRef(251, 251, 0)},
    {"Image10", QRect(4, 551, 65, 65), MakeColourRef(253, 249, 249), MakeColourRef(235, 222, 222)},
    {"Image11", QRect(4, 621, 65, 65), MakeColourRef(12, 12, 12), MakeColourRef(12, 12, 12)},
    {"Image12", QRect(71, 622, 65, 65), MakeColourRef(242, 58, 45), MakeColourRef(204, 16, 3)},
    {"Image13", QRect(138, 622, 65, 65), MakeColourRef(60, 232, 14), MakeColourRef(41, 176, 5)},
    {"Image14", QRect(205, 622, 65, 65), MakeColourRef(89, 155, 255), MakeColourRef(2, 100, 249)},
    {"Image15", QRect(272, 622, 65, 65), MakeColourRef(255, 171, 199), MakeColourRef(252, 127, 169)},
    {"Image16", QRect(339, 622, 65, 65), MakeColourRef(102, 203, 204), MakeColourRef(59, 186, 187)},
    {"Image17", QRect(405, 622, 65, 65), MakeColourRef(153, 153, 153), MakeColourRef(92, 91, 91)},
}};
