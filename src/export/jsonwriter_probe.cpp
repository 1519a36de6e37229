// Writes what it reads as JSON, for the test that reads it back with a real
// JSON parser: each line of standard input as a string, then each number of
// the arguments as a number, in one array.

#include <cstdlib>
#include <iostream>
#include <string>

#include "export/jsonwriter.h"

int main(int argc, char** argv)
{
    std::string out;
    kladomer::sheetexport::JsonWriter json(out);
    json.BeginObject();
    json.Key("strings");
    json.BeginArray();
    std::string line;
    while (std::getline(std::cin, line))
        json.String(line);
    json.EndArray();
    json.Key("numbers");
    json.BeginArray();
    for (int i = 1; i < argc; ++i)
        json.Number(std::strtod(argv[i], nullptr));
    json.EndArray();
    json.Key("flags");
    json.BeginArray();
    json.Bool(true);
    json.Bool(false);
    json.Null();
    json.Integer(-1234567890123);
    json.EndArray();
    json.EndObject();
    std::cout << out << '\n';
}
