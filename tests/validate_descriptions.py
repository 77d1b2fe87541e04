#!/usr/bin/env python3
"""Checks table descriptions against their JSON Schema with python3-jsonschema.

    validate_descriptions.py SCHEMA FILE...

Checks the schema itself first, then prints one line per file: "valid", or "invalid: " and the
first problem the validator finds, cut to 200 characters.
"""
import json
import sys

import jsonschema


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as file:
            document = json.load(file)
        error = next(iter(validator.iter_errors(document)), None)
        print("valid" if error is None else "invalid: " + " ".join(error.message.split())[:200])


if __name__ == "__main__":
    main()
