#!/usr/bin/env python3
"""Makes the control libraries' reference into a scratch folder and fails
when it is incomplete: any Doxygen warning (an undocumented class, method,
signal or enumeration among them), or a Qt property without a description
(Doxygen lists properties but does not warn about them).

    check-reference.py DOXYGEN DOXYFILE SCRATCH_FOLDER
"""
import pathlib
import subprocess
import sys
import xml.etree.ElementTree as ET


def main():
    doxygen, doxyfile, scratch = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    scratch.mkdir(parents=True, exist_ok=True)
    log = scratch / "warnings.log"
    # The reference's own settings, made into a check: the output goes to the
    # scratch folder, with XML to read the properties from.
    settings = doxyfile.read_text() + "\n".join([
        "",
        f"OUTPUT_DIRECTORY = {scratch}",
        f"WARN_LOGFILE = {log}",
        "GENERATE_HTML = NO",
        "GENERATE_XML = YES",
        "QUIET = YES",
        "",
    ])
    run = subprocess.run([doxygen, "-"], input=settings, text=True, capture_output=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr, sep="\n")
        print(f"doxygen failed with status {run.returncode}")
        return 1
    problems = [line for line in log.read_text().splitlines() if line.strip()]
    for compound in sorted((scratch / "xml").glob("class*.xml")):
        for member in ET.parse(compound).iter("memberdef"):
            if member.get("kind") != "property":
                continue
            text = "".join(member.find("briefdescription").itertext()).strip()
            text += "".join(member.find("detaileddescription").itertext()).strip()
            if not text:
                where = member.find("location")
                problems.append(f"{where.get('file')}:{where.get('line')}: property "
                                f"{member.findtext('qualifiedname')} is not documented")
    for problem in problems:
        print(problem)
    print(f"{len(problems)} problems in the reference")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
