"""A print's page as pdftoppm writes it (binary PPM), for the program tests."""


def read_page(path):
    """Returns (width, height, row): row(y) the bytes r, g, b of row y."""
    data = open(path, "rb").read()
    # P6 header: magic, width, height, maximum, one blank each.
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    at += 1
    width, height = int(fields[1]), int(fields[2])

    def row(y):
        return data[at + 3 * width * y: at + 3 * width * (y + 1)]

    return width, height, row
