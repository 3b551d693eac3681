#pragma once
// The driver's view of the play scene: the "board" and "play" members of the state answer,
// and the commands that aim at tiles ("tile NAME", "pick X Y").
namespace lexi {

class Driver;

void AddBoardSection(Driver& driver);
void AddPlaySection(Driver& driver);
// The learning features: the "review" member and "date YYYY-MM-DD | +N".
void AddLearnSection(Driver& driver);

}  // namespace lexi
