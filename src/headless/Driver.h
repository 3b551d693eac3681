#pragma once
// The frame-stepped driver: reads one command a line and answers each with one JSON line.
// Tests, tools, benchmarks and the playing bot speak to the game through it.
//
// Commands are rows of one table ({name, usage, handler}); the play scene's commands and state
// members are added by the driver itself (DriverSections.h), and a host adds its own rows.
#include <functional>
#include <string>
#include <vector>

#include "scenes/Game.h"

namespace lexi {

class Json;

class Driver {
public:
    explicit Driver(Game& game);

    // The words of a command line and the line itself (some commands take the rest of it).
    struct Call {
        const std::vector<std::string>& args;
        const std::string& line;
    };
    struct Command {
        std::string name;
        std::string usage;  // "step N [DT]": the answer to a call it cannot read
        std::function<std::string(const Call&)> handler;
    };
    // Adds a row; a row of the same name is replaced.
    void AddCommand(Command command);
    // Every row's usage, in table order.
    std::vector<std::string> Usage() const;

    // Runs one command; returns its JSON answer (without a line break).
    std::string Execute(const std::string& line);
    bool QuitRequested() const { return quit; }

    // Splits a command line into words; double quotes group words with spaces.
    static std::vector<std::string> Tokenize(const std::string& line);
    // A whole word read as a finite number; false (nothing written) otherwise.
    static bool ReadNumber(const std::string& word, float& out);
    // The answers every command shares.
    static std::string Error(const std::string& what);
    std::string Ok() const;

    // Extra members of the state answer ("board", "play", ...).
    using StateSection = std::function<void(Game&, Json&)>;
    void AddStateSection(StateSection section);

    // Hook for "screenshot FILE" in the window host.
    std::function<bool(const std::string&)> screenshot;

    Game& game() const { return owner; }

private:
    void AddGameCommands();
    std::string Step(int frames, float dt);
    std::string State(bool full);
    std::string Prefs();
    std::string Set(const std::vector<std::string>& args);
    void Frames(int n);

    Game& owner;
    std::vector<Command> commands;
    std::vector<StateSection> sections;
    float stepDt = 1.0f / 60.0f;
    bool quit = false;
};

}  // namespace lexi
