// The place-name grid of the SMO-5 blocks.  A block is 25 000 m in Y by
// 20 000 m in X, aligned on the S-JTSK origin; its index is the whole part
// of the coordinate times the reciprocal of the block size.

#include "series/sjtsk/smo5.h"

#include <cstdint>

#include "series/sjtsk/sheetgrid.h"

namespace kladomer {

// 202 blocks: {Xb, Yb, name}, in metres.
constexpr std::array<Smo5Block, Smo5BlockCount> Smo5BlockTable = {{
    // X 920000: 2 blocks, west to east
    {920000, 725000, "Lobendava"},
    {920000, 700000, "Fukov"},
    // X 940000: 5 blocks, west to east
    {940000, 750000, "Rájec"},
    {940000, 725000, "Šluknov"},
    {940000, 700000, "Varnsdorf"},
    {940000, 675000, "Frýdlant"},
    {940000, 650000, "Nové Město pod Smrkem"},
    // X 960000: 8 blocks, west to east
    {960000, 800000, "Hora Sv. Kateřiny"},
    {960000, 775000, "Teplice"},
    {960000, 750000, "Ústí nad Labem"},
    {960000, 725000, "Děčín"},
    {960000, 700000, "Nový Bor"},
    {960000, 675000, "Liberec"},
    {960000, 650000, "Tanvald"},
    {960000, 625000, "Ptačí Kámen"},
    // X 980000: 14 blocks, west to east
    {980000, 900000, "Pastviny"},
    {980000, 875000, "Hranice v Čechách"},
    {980000, 850000, "Kraslice"},
    {980000, 825000, "Jáchymov"},
    {980000, 800000, "Chomutov"},
    {980000, 775000, "Most"},
    {980000, 750000, "Litoměřice"},
    {980000, 725000, "Dubá"},
    {980000, 700000, "Mimoň"},
    {980000, 675000, "Turnov"},
    {980000, 650000, "Vrchlabí"},
    {980000, 625000, "Žacléř"},
    {980000, 600000, "Meziměstí"},
    {980000, 575000, "Janovice"},
    // X 1000000: 14 blocks, west to east
    {1000000, 900000, "Štítary"},
    {1000000, 875000, "Aš"},
    {1000000, 850000, "Sokolov"},
    {1000000, 825000, "Karlovy Vary"},
    {1000000, 800000, "Žatec"},
    {1000000, 775000, "Louny"},
    {1000000, 750000, "Libochovice"},
    {1000000, 725000, "Mělník"},
    {1000000, 700000, "Mladá Boleslav"},
    {1000000, 675000, "Sobotka"},
    {1000000, 650000, "Jičín"},
    {1000000, 625000, "Trutnov"},
    {1000000, 600000, "Broumov"},
    {1000000, 575000, "Šonov"},
    // X 1020000: 15 blocks, west to east
    {1020000, 875000, "Cheb"},
    {1020000, 850000, "Mariánské Lázně"},
    {1020000, 825000, "Žlutice"},
    {1020000, 800000, "Jesenice"},
    {1020000, 775000, "Rakovník"},
    {1020000, 750000, "Kladno"},
    {1020000, 725000, "Kralupy nad Vltavou"},
    {1020000, 700000, "Brandýs nad Labem"},
    {1020000, 675000, "Nymburk"},
    {1020000, 650000, "Hořice"},
    {1020000, 625000, "Jaroměř"},
    {1020000, 600000, "Náchod"},
    {1020000, 575000, "Kunštát"},
    {1020000, 550000, "Javorník"},
    {1020000, 525000, "Vidnava"},
    // X 1040000: 16 blocks, west to east
    {1040000, 875000, "Ctiboř"},
    {1040000, 850000, "Tachov"},
    {1040000, 825000, "Manětín"},
    {1040000, 800000, "Kralovice"},
    {1040000, 775000, "Křivoklát"},
    {1040000, 750000, "Beroun"},
    {1040000, 725000, "Praha"},
    {1040000, 700000, "Český Brod"},
    {1040000, 675000, "Kolín"},
    {1040000, 650000, "Přelouč"},
    {1040000, 625000, "Hradec Králové"},
    {1040000, 600000, "Rychnov nad Kněžnou"},
    {1040000, 575000, "Rokytnice V Orl. Horách"},
    {1040000, 550000, "Staré Město"},
    {1040000, 525000, "Jeseník"},
    {1040000, 500000, "Jindřichov"},
    // X 1060000: 17 blocks, west to east
    {1060000, 875000, "Svatá Kateřina"},
    {1060000, 850000, "Přimda"},
    {1060000, 825000, "Stříbro"},
    {1060000, 800000, "Plzeň"},
    {1060000, 775000, "Hořovice"},
    {1060000, 750000, "Dobříš"},
    {1060000, 725000, "Benešov"},
    {1060000, 700000, "Uhlířské Janovice"},
    {1060000, 675000, "Kutná Hora"},
    {1060000, 650000, "Heřmanův Městec"},
    {1060000, 625000, "Pardubice"},
    {1060000, 600000, "Ústí nad Orlicí"},
    {1060000, 575000, "Žamberk"},
    {1060000, 550000, "Šumperk"},
    {1060000, 525000, "Bruntál"},
    {1060000, 500000, "Krnov"},
    {1060000, 475000, "Sudice"},
    // X 1080000: 19 blocks, west to east
    {1080000, 875000, "Rybník"},
    {1080000, 850000, "Domažlice"},
    {1080000, 825000, "Přeštice"},
    {1080000, 800000, "Blovice"},
    {1080000, 775000, "Příbram"},
    {1080000, 750000, "Krásná Hora"},
    {1080000, 725000, "Sedlčany"},
    {1080000, 700000, "Vlašim"},
    {1080000, 675000, "Ledeč nad Sázavou"},
    {1080000, 650000, "Chotěboř"},
    {1080000, 625000, "Hlinsko"},
    {1080000, 600000, "Litomyšl"},
    {1080000, 575000, "Moravská Třebová"},
    {1080000, 550000, "Zábřeh"},
    {1080000, 525000, "Rýmařov"},
    {1080000, 500000, "Horní Benešov"},
    {1080000, 475000, "Opava"},
    {1080000, 450000, "Bohumín"},
    {1080000, 425000, "Dolní Marklovice"},
    // X 1100000: 18 blocks, west to east
    {1100000, 850000, "Kdyně"},
    {1100000, 825000, "Klatovy"},
    {1100000, 800000, "Nepomuk"},
    {1100000, 775000, "Blatná"},
    {1100000, 750000, "Milevsko"},
    {1100000, 725000, "Tábor"},
    {1100000, 700000, "Pacov"},
    {1100000, 675000, "Humpolec"},
    {1100000, 650000, "Havlíčkův Brod"},
    {1100000, 625000, "Nové Město na Moravě"},
    {1100000, 600000, "Polička"},
    {1100000, 575000, "Jevíčko"},
    {1100000, 550000, "Litovel"},
    {1100000, 525000, "Šternberk"},
    {1100000, 500000, "Odry"},
    {1100000, 475000, "Bílovec"},
    {1100000, 450000, "Ostrava"},
    {1100000, 425000, "Český Těšín"},
    // X 1120000: 18 blocks, west to east
    {1120000, 850000, "Zadní Chalupy"},
    {1120000, 825000, "Hartmanice"},
    {1120000, 800000, "Sušice"},
    {1120000, 775000, "Strakonice"},
    {1120000, 750000, "Písek"},
    {1120000, 725000, "Soběslav"},
    {1120000, 700000, "Kamenice nad Lipou"},
    {1120000, 675000, "Pelhřimov"},
    {1120000, 650000, "Jihlava"},
    {1120000, 625000, "Velké Meziříčí"},
    {1120000, 600000, "Bystřice nad Perštejnem"},
    {1120000, 575000, "Boskovice"},
    {1120000, 550000, "Prostějov"},
    {1120000, 525000, "Olomouc"},
    {1120000, 500000, "Hranice na Moravě"},
    {1120000, 475000, "Nový Jičín"},
    {1120000, 450000, "Frýdlant nad Ostravicí"},
    {1120000, 425000, "Jablunkov"},
    // X 1140000: 17 blocks, west to east
    {1140000, 825000, "Srní"},
    {1140000, 800000, "Vimperk"},
    {1140000, 775000, "Prachatice"},
    {1140000, 750000, "Hluboká nad Vltavou"},
    {1140000, 725000, "Veselí nad Lužnicí"},
    {1140000, 700000, "Jindřichův Hradec"},
    {1140000, 675000, "Třešť"},
    {1140000, 650000, "Třebíč"},
    {1140000, 625000, "Náměšť nad Oslavou"},
    {1140000, 600000, "Tišnov"},
    {1140000, 575000, "Blansko"},
    {1140000, 550000, "Vyškov"},
    {1140000, 525000, "Kroměříž"},
    {1140000, 500000, "Bystřice pod Hostýnem"},
    {1140000, 475000, "Vsetín"},
    {1140000, 450000, "Makov"},
    {1140000, 425000, "Čadca"},
    // X 1160000: 15 blocks, west to east
    {1160000, 800000, "Horní Vltavice"},
    {1160000, 775000, "Volary"},
    {1160000, 750000, "České Budějovice"},
    {1160000, 725000, "Třeboň"},
    {1160000, 700000, "Nová Bystřice"},
    {1160000, 675000, "Dačice"},
    {1160000, 650000, "Moravské Budějovice"},
    {1160000, 625000, "Hrotovice"},
    {1160000, 600000, "Moravský Krumlov"},
    {1160000, 575000, "Brno"},
    {1160000, 550000, "Bučovice"},
    {1160000, 525000, "Napajedla"},
    {1160000, 500000, "Zlín"},
    {1160000, 475000, "Valašské Klobouky"},
    {1160000, 450000, "Bytča"},
    // X 1180000: 14 blocks, west to east
    {1180000, 800000, "Plechý"},
    {1180000, 775000, "Horní Planá"},
    {1180000, 750000, "Český Krumlov"},
    {1180000, 725000, "Trhové Sviny"},
    {1180000, 700000, "České Velenice"},
    {1180000, 675000, "Vratěnín"},
    {1180000, 650000, "Vranov"},
    {1180000, 625000, "Znojmo"},
    {1180000, 600000, "Pohořelice"},
    {1180000, 575000, "Hustopeče"},
    {1180000, 550000, "Kyjov"},
    {1180000, 525000, "Uherské Hradiště"},
    {1180000, 500000, "Uherský Brod"},
    {1180000, 475000, "Ilava"},
    // X 1200000: 9 blocks, west to east
    {1200000, 775000, "Přední Výtoň"},
    {1200000, 750000, "Vyšší Brod"},
    {1200000, 725000, "Pohoří na Šumavě"},
    {1200000, 625000, "Jaroslavice"},
    {1200000, 600000, "Mikulov"},
    {1200000, 575000, "Břeclav"},
    {1200000, 550000, "Hodonín"},
    {1200000, 525000, "Myjava"},
    {1200000, 500000, "Nové Město nad Váhom"},
    // X 1220000: 1 blocks, west to east
    {1220000, 575000, "Moravský Ján"},
}};

namespace {

// The table covers block indices Xb / 20 000 = 46 … 61 and Yb / 25 000 = 17 … 36.
constexpr int FirstRowIndex = 46;
// Rows 46 to 61 are corners Xb 920 000 to 1 220 000, and 46 + 16 - 1 = 61. A block further south
// needs a larger count here, or MakeBlockGrid stops the build.
constexpr int RowCount = 16;
// Yb 425 000 / 25 000 = 17, the easternmost column of the table. Lowering this for a block further
// east also means raising ColumnCount, or the western end is cut off.
constexpr int FirstColumnIndex = 17;
// The last column is 17 + 20 - 1 = 36, which is Yb 900 000. Columns count westward, so the table's
// west to east order runs from high column to low.
constexpr int ColumnCount = 20;

using BlockGrid = std::array<std::array<std::int16_t, ColumnCount>, RowCount>;

// Position of each named block in the table, by block index; -1 where the
// block has no name.  Built at compile time; a corner outside the index range
// or given twice stops the build.
constexpr BlockGrid MakeBlockGrid()
{
    // The zeros set here can't serve as the empty mark, since 0 is the position of the first
    // block, Lobendava. The fill with -1 must therefore come before the first block is placed.
    BlockGrid grid{};
    for (auto& row : grid)
        row.fill(-1);
    // The loop stores positions, so the blocks may stand in any order in the table; the west to
    // east order is for the reader only. With 202 blocks on 320 cells, 118 cells keep -1.
    for (std::size_t i = 0; i < Smo5BlockTable.size(); ++i) {
        const Smo5Block& block = Smo5BlockTable[i];
        // The cast drops any fraction, so a misaligned corner still gets a row here and is caught
        // by the check below. For Praha, 1040000 / 20000 = 52, less 46 gives row 6.
        const int row = static_cast<int>(block.xb / 20000) - FirstRowIndex;
        // Same step in Y: for Praha, 725000 / 25000 = 29, less 17 gives column 12.
        const int column = static_cast<int>(block.yb / 25000) - FirstColumnIndex;
        // Multiplying the index back shows whether the corner lies on the grid: 1041000 would give
        // index 52, but 52 * 20000 is 1040000, so it is refused. The range tests must stay ahead
        // of the first use of grid[row][column]. A block without a name is refused too, as it
        // would otherwise be found and answered with an empty text.
        if (block.xb != 20000.0 * (row + FirstRowIndex) || block.yb != 25000.0 * (column + FirstColumnIndex)
            || row < 0 || row >= RowCount || column < 0 || column >= ColumnCount || block.name.empty())
            throw "block corner off the grid";
        // Without this test the later of two blocks with one corner would silently replace the
        // earlier. Equal names on different corners are not checked.
        if (grid[row][column] != -1)
            throw "block corner listed twice";
        // Positions run from 0 to 201, well within 16 bits. Praha is the 65th block of the table,
        // so grid[6][12] becomes 64.
        grid[row][column] = static_cast<std::int16_t>(i);
    }
    return grid;
}

// Being constexpr, this forces MakeBlockGrid to run in the compiler, where reaching a throw is a
// compile error rather than an exception. At run time a lookup is a plain array read with no
// set-up.
constexpr BlockGrid BlockPositions = MakeBlockGrid();

} // namespace

// Finds the block by arithmetic instead of searching the table: the coordinates give a cell, the
// cell a table position, the position a name. For y 743210.5 and x 1043210.75 the products are
// about 29.73 and 52.16, hence column 12, row 6, position 64 and "Praha". Mind the order: y comes
// first as a parameter, but the row, taken from x, is the first index of the grid.
std::string_view Smo5BlockName(double y, double x)
{
    using sjtskgrid::Whole;
    // Block indices Yb / 25 000 and Xb / 20 000.
    const double column = Whole(y * 0.00004) - FirstColumnIndex;
    // Kept as a double until the range is checked. The product is rounded, so dividing by 20 000
    // instead might place a point lying exactly on a block edge differently. Small or negative
    // coordinates end up below zero after the subtraction and so count as outside.
    const double row = Whole(x * 0.00005) - FirstRowIndex;
    // Written so that a NaN also falls outside.
    if (!(row >= 0 && row < RowCount && column >= 0 && column < ColumnCount))
        return OutsideTerritoryName;
    // The casts to int must follow the range test, because converting a NaN or a value too large
    // for int is undefined.
    const int position = BlockPositions[static_cast<int>(row)][static_cast<int>(column)];
    // A cell inside the index range but without a name gets the same answer as a point off the
    // grid, so a caller can't tell the two apart. For example, y 660000 and x 1205000 give column
    // 9 and row 14, where the table has no block. The test for a negative position must come
    // first, as -1 is no index into the table.
    return position < 0 ? OutsideTerritoryName : Smo5BlockTable[position].name;
}

} // namespace kladomer
