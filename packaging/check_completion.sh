#!/bin/bash
# Drives the bash completion of kladomer-cli as bash would: the words of a
# command line, the last being the one completed, and what is offered.
#   bash check_completion.sh kladomer-cli.bash-completion
set -u
. "$1"

failures=0
check() { # expected offer, then the words
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _kladomer_cli
    local got="${COMPREPLY[*]}"
    if [[ $got != "$expected" ]]; then
        echo "completing [$*]: offered [$got], expected [$expected]"
        failures=$((failures + 1))
    fi
}

check "--gauss --zmvm --orbeta --nomenklatura --all --ferro --wgs84 --s42 --color= --batch --format= --output= --driver= --crs= --unique --points= --jobs= --scale= --polygon= --polygon-crs= --max-sheets= --help --version" kladomer-cli --
check "sheet" kladomer-cli --all sh
check "area" kladomer-cli --zmvm a
check "epsg5514" kladomer-cli --zmvm area e
check "--polygon-crs=epsg5514" kladomer-cli --zmvm area --polygon-crs=e
check "" kladomer-cli sheet Praha ""
check "--color=" kladomer-cli --gauss --co
check "sjtsk sheet" kladomer-cli --all s
check "wgs84" kladomer-cli --all w
check "" kladomer-cli wgs84 50.0875N ""
# Options after the mode word too; a negative number there is no option.
check "--gauss --zmvm --orbeta --nomenklatura --all --ferro --wgs84 --s42 --color= --batch --format= --output= --driver= --crs= --unique --points= --jobs= --scale= --polygon= --polygon-crs= --max-sheets= --help --version" kladomer-cli epsg5514 -742798,75 --
check "--output=" kladomer-cli --zmvm area sjtsk 1 2 3 4 --outp
check "" kladomer-cli sjtsk -7
check "S J" kladomer-cli geo 50 --all 4 -o x.gpkg 10 ""
check "auto always never" kladomer-cli --color =
check "always" kladomer-cli --color = al
check "--color=never" kladomer-cli --color=n
check "report tsv json geojson" kladomer-cli --format =
check "geojson" kladomer-cli --format = g
check "--format=tsv" kladomer-cli --format=t
check "tsv" kladomer-cli --format t
check "never" kladomer-cli --all --color n
check "EPSG:5514" kladomer-cli --crs EPSG:5
check "--crs=EPSG:4326" kladomer-cli --crs=EPSG:4
check "S J" kladomer-cli --gauss geo 50 4 10 ""
check "V Z" kladomer-cli geo 50 4 10 S 14 26 20 ""
check "" kladomer-cli geo 50 4 ""
check "" kladomer-cli sjtsk 743000 ""
check "--gauss --zmvm --orbeta --nomenklatura --all --ferro --wgs84 --s42 --color= --batch --format= --output= --driver= --crs= --unique --points= --jobs= --scale= --polygon= --polygon-crs= --max-sheets= --help --version" kladomer-cli sjtsk --
exit $((failures > 0))
