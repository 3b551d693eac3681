#pragma once
// The frame-stepped driver: reads one command a line and answers each with one JSON line.
// Tests, tools, benchmarks and the playing bot speak to the game through it.
#include <functional>
#include <string>
#include <vector>

#include "scenes/Game.h"

namespace lexi {

class Json;

class Driver {
public:
    explicit Driver(Game& game);

    // Runs one command; returns its JSON answer (without a line break).
    std::string Execute(const std::string& line);
    bool quitRequested() const { return quit; }

    // Splits a command line into words; double quotes group words with spaces.
    static std::vector<std::string> Tokenize(const std::string& line);

    // Extra members of the state answer ("board", "play", ...), written by the layers above.
    using StateSection = std::function<void(Game&, Json&)>;
    static void AddStateSection(StateSection section);

    // Commands of the layers above ("date ..."): the words after the name, and the answer.
    using Command = std::function<std::string(Game&, const std::vector<std::string>&)>;
    static void AddCommand(const std::string& name, Command command);

    // Screen position of a tile's centre, for "tile NAME"; set by the play layer.
    using TileLocator = std::function<bool(Game&, const std::string&, float&, float&)>;
    static void SetTileLocator(TileLocator locator);

    // Hook for "screenshot FILE" in the window host.
    std::function<bool(const std::string&)> screenshot;

private:
    std::string Step(int frames, float dt);
    std::string State(bool full);
    std::string Prefs();
    std::string Set(const std::vector<std::string>& args);
    std::string Ok();
    void Frames(int n);

    Game& game;
    float stepDt = 1.0f / 60.0f;
    bool quit = false;
};


}  // namespace lexi
