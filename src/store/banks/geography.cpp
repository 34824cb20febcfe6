// The built-in Geography questions: landforms and maps first, then continents, countries,
// capitals, rivers and the physical geography of the later school years.
#include "store/banks/banks.h"
#include "store/store.h"

namespace lernova {
namespace {

// clang-format off
constexpr banks::BankRow kRows[] = {
    // level, index, answer, wrong1, wrong2, wrong3, question
    { 0, 0, "Mountain",       "River",             "Beach",             "Lake",              "What do we call a very big, tall hill"},
    { 0, 1, "Globe",          "Map",               "Flag",              "Clock",             "What is a round model of the Earth called"},
    { 0, 2, "Island",         "Mountain",          "Desert",            "Valley",            "What do we call land with water all around it"},
    { 0, 3, "Desert",         "Ocean",             "Lake",              "River",             "Which place is very dry and sandy"},
    { 0, 4, "Ocean",          "Pond",              "Puddle",            "Stream",            "What do we call a huge area of salty water"},
    { 0, 5, "Map",            "Photo",             "Poem",              "Clock",             "What do we call a drawing that shows where places are"},

    { 1, 0, "Earth",          "Mars",              "Venus",             "Jupiter",           "What is the name of the planet we live on"},
    { 1, 1, "River",          "Lake",              "Pond",              "Well",              "What do we call water that flows across the land to the sea"},
    { 1, 2, "Forest",         "Desert",            "Beach",             "Field",             "What do we call a large area covered with trees"},
    { 1, 3, "Volcano",        "Canyon",            "Valley",            "Glacier",           "What is a mountain that can erupt with hot lava"},
    { 1, 4, "France",         "Paris",             "Tokyo",             "London",            "Which of these is a country"},
    { 1, 5, "Coast",          "Valley",            "Canyon",            "Meadow",            "What do we call the land along the edge of the sea"},

    { 2, 0, "East",           "West",              "North",             "South",             "In which direction does the Sun rise"},
    { 2, 1, "7",              "9",                 "10",                "12",                "How many continents are there on most English-language maps"},
    { 2, 2, "Antarctica",     "Africa",            "Asia",              "Australia",         "Which continent is the coldest"},
    { 2, 3, "Pacific",        "Atlantic",          "Indian",            "Arctic",            "Which is the largest ocean"},
    { 2, 4, "Equator",        "Horizon",           "Axis",              "Pole",              "What is the imaginary line around the middle of the Earth"},
    { 2, 5, "North",          "South",             "East",              "West",              "Which direction is at the top of most maps"},

    { 3, 0, "Right",          "Left",              "Up",                "Down",              "On a map, which direction is East"},
    { 3, 1, "Africa",         "Asia",              "Europe",            "South America",     "On which continent is the city of Cairo"},
    { 3, 2, "Paris",          "Rome",              "Madrid",            "Berlin",            "What is the capital city of France"},
    { 3, 3, "Asia",           "Africa",            "Europe",            "Australia",         "On which continent is China"},
    { 3, 4, "Atlas",          "Almanac",           "Diary",             "Journal",           "What do we call a book of maps"},
    { 3, 5, "Border",         "Equator",           "Coast",             "Horizon",           "What do we call the line where two countries meet"},

    { 4, 0, "Nile",           "Congo",             "Niger",             "Zambezi",           "Which is the longest river in Africa"},
    { 4, 1, "Tokyo",          "Beijing",           "Seoul",             "Bangkok",           "What is the capital city of Japan"},
    { 4, 2, "Atlantic",       "Pacific",           "Indian",            "Southern",           "Which ocean lies between Europe and North America"},
    { 4, 3, "Russia",         "Canada",            "China",             "Brazil",            "Which is the largest country in the world by area"},
    { 4, 4, "Brazil",         "Argentina",         "Peru",              "Chile",             "Which is the largest country in South America"},
    { 4, 5, "Rome",           "Milan",             "Venice",            "Naples",            "What is the capital city of Italy"},

    { 5, 0, "Canberra",       "Sydney",            "Melbourne",         "Perth",             "What is the capital city of Australia"},
    { 5, 1, "Mount Everest",  "K2",                "Kilimanjaro",       "Mont Blanc",        "Which mountain rises highest above sea level"},
    { 5, 2, "Sahara",         "Gobi",              "Kalahari",          "Mojave",            "Which is the largest hot desert in the world"},
    { 5, 3, "Canada",         "United States",     "Australia",         "England",           "In which country is the city of Toronto"},
    { 5, 4, "Prime Meridian", "Equator",           "Tropic of Cancer",  "Arctic Circle",     "Which imaginary line runs through Greenwich in London"},
    { 5, 5, "Ottawa",         "Toronto",           "Montreal",          "Vancouver",         "What is the capital city of Canada"},

    { 6, 0, "Thames",         "Seine",             "Danube",            "Rhine",             "Which river flows through London"},
    { 6, 1, "Greenland",      "Madagascar",        "Borneo",            "Iceland",           "Which is the largest island in the world"},
    { 6, 2, "Cairo",          "Alexandria",        "Luxor",             "Aswan",             "What is the capital city of Egypt"},
    { 6, 3, "Andes",          "Alps",              "Rockies",           "Himalayas",         "Which mountains run down the west side of South America"},
    { 6, 4, "Himalayas",      "Andes",             "Alps",              "Rockies",           "In which mountain range is Mount Everest"},
    { 6, 5, "Madrid",         "Barcelona",         "Seville",           "Lisbon",            "What is the capital city of Spain"},

    { 7, 0, "Australia",      "Europe",            "Antarctica",        "South America",     "Which is the smallest continent by area"},
    { 7, 1, "Berlin",         "Munich",            "Hamburg",           "Frankfurt",         "What is the capital city of Germany"},
    { 7, 2, "Peninsula",      "Isthmus",           "Archipelago",       "Lagoon",            "What do we call land almost surrounded by water"},
    { 7, 3, "Amazon",         "Parana",            "Orinoco",           "Sao Francisco",     "Which is the longest river in South America"},
    { 7, 4, "Hawaii",         "Alaska",            "Florida",           "California",        "Which US state is made up entirely of islands"},
    { 7, 5, "Mediterranean Sea", "Red Sea",        "Black Sea",         "Caspian Sea",       "Which sea lies between southern Europe and North Africa"},

    { 8, 0, "Black Sea",      "Baltic Sea",        "North Sea",         "Adriatic Sea",      "Into which sea does the river Danube flow"},
    { 8, 1, "Ural Mountains", "Alps",              "Pyrenees",          "Carpathians",       "Which mountain range forms part of the usual border of Europe and Asia"},
    { 8, 2, "Brasilia",       "Rio de Janeiro",    "Sao Paulo",         "Salvador",          "What is the capital city of Brazil"},
    { 8, 3, "Archipelago",    "Peninsula",         "Isthmus",           "Estuary",           "What do we call a chain or group of islands"},
    { 8, 4, "Strait of Gibraltar", "Bering Strait", "Strait of Hormuz", "Bosporus",          "Which strait separates Spain from Morocco"},
    { 8, 5, "Isthmus",        "Peninsula",         "Strait",            "Delta",             "What is a narrow strip of land joining two larger areas"},

    { 9, 0, "Lake Baikal",    "Lake Superior",     "Lake Victoria",     "Lake Tanganyika",   "Which is the deepest lake in the world"},
    { 9, 1, "Wellington",     "Auckland",          "Christchurch",      "Dunedin",           "What is the capital city of New Zealand"},
    { 9, 2, "Ankara",         "Istanbul",          "Izmir",             "Antalya",           "What is the capital city of Turkey (Turkiye)"},
    { 9, 3, "Meridians",      "Parallels",         "Tropics",           "Isobars",           "What are lines of longitude also called"},
    { 9, 4, "Rio Grande",     "Colorado",          "Mississippi",       "Missouri",          "Which river forms much of the border between the US and Mexico"},
    { 9, 5, "Atacama",        "Gobi",              "Kalahari",          "Namib",             "Which desert covers much of northern Chile"},

    {10, 0, "Rabat",          "Casablanca",        "Marrakesh",         "Fez",               "What is the capital city of Morocco"},
    {10, 1, "Monsoon",        "Typhoon",           "Sirocco",           "Mistral",           "Which seasonal wind brings heavy summer rain to South Asia"},
    {10, 2, "Contour line",   "Isobar",            "Isotherm",          "Meridian",          "What joins places of equal height on a map"},
    {10, 3, "Ethiopia",       "Eritrea",           "Somalia",           "Sudan",             "Which African country was once called Abyssinia"},
    {10, 4, "Tigris",         "Euphrates",         "Jordan",            "Nile",              "Which river flows through Baghdad"},
    {10, 5, "Estuary",        "Tributary",         "Meander",           "Watershed",         "What is the wide tidal mouth of a river where it meets the sea"},

    {11, 0, "Tropic of Cancer", "Tropic of Capricorn", "Arctic Circle", "Antarctic Circle",  "Which line of latitude lies about 23.5 degrees north of the Equator"},
    {11, 1, "Nairobi",        "Mombasa",           "Kampala",           "Dar es Salaam",     "What is the capital city of Kenya"},
    {11, 2, "Oxbow lake",     "Tarn",              "Lagoon",            "Reservoir",         "What forms where a river cuts off one of its meanders"},
    {11, 3, "Dead Sea",       "Caspian Sea",       "Red Sea",           "Aral Sea",          "The shore of which sea is the lowest land on Earth"},
    {11, 4, "Fjord",          "Delta",             "Atoll",             "Mesa",              "What is a long, narrow sea inlet between steep cliffs"},
    {11, 5, "Brazil",         "Peru",              "Colombia",          "Venezuela",         "Which country holds the largest part of the Amazon rainforest"},

    {12, 0, "Gulf Stream",    "Humboldt Current",  "Kuroshio Current",  "Benguela Current",  "Which warm Atlantic current flows north past Florida toward Europe"},
    {12, 1, "Pangaea",        "Rodinia",           "Laurentia",         "Avalonia",          "Which supercontinent held nearly all land 250 million years ago"},
    {12, 2, "Isobar",         "Isotherm",          "Contour",           "Isohyet",           "What is a line of equal air pressure on a weather map called"},
    {12, 3, "Bass Strait",    "Torres Strait",     "Cook Strait",       "Strait of Malacca", "Which strait separates Tasmania from mainland Australia"},
    {12, 4, "Abuja",          "Lagos",             "Kano",              "Ibadan",            "What is the capital city of Nigeria"},
    {12, 5, "Divergent boundary", "Convergent boundary", "Transform boundary", "Subduction zone", "What is a boundary where two tectonic plates move apart called"},
};
// clang-format on
static_assert(banks::FillsEveryLevelInOrder(kRows, 6));

}  // namespace

// Puts the table above into the store. The static_assert has already fixed its shape when the
// program was built: 78 rows, 6 for each of the 13 levels, with row i at level i / 6 and index i %
// 6. Row 20, for instance, must be level 3, index 2, the capital of France, and the last, row 77,
// level 12, index 5. A row left out, doubled or moved stops the build instead of giving a level
// with a gap. The texts themselves are not checked, so the right answer must stand first, before
// the three wrong ones.
void SetDefaultGeography() {
    // The 5 is the index of a level's last question, not their number: six questions run from 0 to
    // 5. It is not derived from the table, and the static_assert does not see it. To go to seven
    // questions a level, add a row with index 6 to each level, change the 6 in the assertion to 7
    // and this 5 to 6; with 5 left as it is, LastQuestion would still name the sixth question.
    // kGeography says whose time and limits are set, while AddGeographyQuestion receives the rows,
    // so the two must belong to the same subject.
    banks::FillBank(banks::kGeography, 5, kRows, AddGeographyQuestion);
}

}  // namespace lernova
