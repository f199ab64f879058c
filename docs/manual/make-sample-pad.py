#!/usr/bin/env python3
"""Writes the sample pad shown in the manual's pictures: python3 make-sample-pad.py OUT.qmz [fr]"""
import os, struct, sys, zipfile

NOTES = [
    (0, "Welcome to Quillmarks\r\nEach pad holds 50 notes. This is note 1.\r\n"
        "Double-click a row of the table of contents, or press Enter, to read and edit it.\r\n"
        "Ctrl+Alt+Backspace brings you back to the table."),
    (1, "Call the plumber before Friday\r\nKitchen tap, 555-0134"),
    (0, "Shopping\r\nMilk\r\nBread\r\nCoffee beans\r\nApples"),
    (2, "Renew the library card\r\nDone on Monday."),
    (0, "Book ideas\r\nA lighthouse keeper who collects letters."),
    (0, "Useful links\r\nhttps://www.debian.org/\r\nCtrl+click a line with an address to open it."),
    (0, "Recipes\r\nPancakes: 250 g flour, 2 eggs, 500 ml milk, a pinch of salt."),
]

NOTES_FR = [
    (0, "Bienvenue dans Quillmarks\r\nChaque bloc-notes contient 50 notes. Ceci est la note 1.\r\n"
        "Double-cliquez sur une ligne de la table des matières, ou appuyez sur Entrée, pour la lire.\r\n"
        "Ctrl+Alt+Retour ramène à la table."),
    (1, "Appeler le plombier avant vendredi\r\nRobinet de la cuisine, 01 23 45 67 89"),
    (0, "Courses\r\nLait\r\nPain\r\nCafé en grains\r\nPommes"),
    (2, "Renouveler la carte de bibliothèque\r\nFait lundi."),
    (0, "Idées de livre\r\nUn gardien de phare qui collectionne les lettres."),
    (0, "Liens utiles\r\nhttps://www.debian.org/\r\nCtrl+clic sur une ligne avec une adresse pour l'ouvrir."),
    (0, "Recettes\r\nCrêpes : 250 g de farine, 2 œufs, 50 cl de lait, une pincée de sel."),
]


def main(out, notes=NOTES):
    records = []
    for n in range(1, 51):
        state, text = notes[n - 1] if n <= len(notes) else (0, "")
        body = text.encode("cp1252")
        records.append(struct.pack("<BBHi", n, state, 0, 0) + body + b"\0" * (32768 - len(body)))
    member = os.path.splitext(os.path.basename(out))[0] + ".qmn"
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr(member, b"".join(records))

if __name__ == "__main__":
    main(sys.argv[1], NOTES_FR if sys.argv[2:] == ["fr"] else NOTES)
