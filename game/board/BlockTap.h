#pragma once
// The tap protocol of a block: a first tap selects its group, a tap on the selected group confirms
// the removal, and an armed single recolour picks the block and opens the colour picker.

class Pop;

// Acts on a tap that hit the block (the block has played the tap sound).
void tapBlock(Pop& block);
