-- Sample vehicle data for the car selector (vca_data.mdb, no key). Every make, model and figure is invented.

CREATE TABLE Manufacturers (
  ManufacturerID INTEGER PRIMARY KEY AUTOINCREMENT,
  Manufacturer TEXT(100)
);

CREATE TABLE Models (
  ModelID INTEGER PRIMARY KEY AUTOINCREMENT,
  ManufacturerID LONG,
  Model TEXT(100),
  ModelOrder LONG
);

CREATE TABLE Vehicles (
  VehicleID INTEGER PRIMARY KEY AUTOINCREMENT,
  ModelID LONG,
  Description TEXT(255),
  Transmission TEXT(20),
  EngineCapacity LONG,
  CO2 LONG,
  ImperialCombined DOUBLE,
  FuelType TEXT(20)
);

INSERT INTO Manufacturers (ManufacturerID, Manufacturer) VALUES
  (1, 'Arlen'),
  (2, 'Brisco'),
  (3, 'O''Hare Motors'),
  (4, 'Velda');

INSERT INTO Models (ModelID, ManufacturerID, Model, ModelOrder) VALUES
  (1, 1, 'Sprite', 1),
  (2, 1, 'Tourer Estate', 2),
  (3, 2, 'Metro Five', 1),
  (4, 2, 'Kestrel', 2),
  (5, 3, 'Glenmore', 1),
  (6, 4, 'Aura', 1),
  (7, 4, 'Aura Sport', 2);

INSERT INTO Vehicles (VehicleID, ModelID, Description, Transmission, EngineCapacity, CO2, ImperialCombined, FuelType) VALUES
  (1, 1, '1.2 Classic 3dr', 'Manual', 1198, 119, 55.4, 'Petrol'),
  (2, 1, '1.4 Select 5dr', 'Automatic', 1390, 139, 47.9, 'Petrol'),
  (3, 1, '1.6 TD Select 5dr', 'Manual', 1560, 104, 70.6, 'Diesel'),
  (4, 2, '2.0 SE Estate', 'Manual', 1998, 172, 39.2, 'Petrol'),
  (5, 2, '2.0 TD SE Estate', 'Automatic', 1995, 149, 49.6, 'Diesel'),
  (6, 3, '1.0 Base 5dr', 'M', 998, 99, 65.7, 'petrol'),
  (7, 3, '1.5 TD Comfort 5dr', 'A', 1499, 109, 67.3, 'Diesel'),
  (8, 4, '1.8 Executive', 'Manual', 1796, 164, 40.9, 'Petrol'),
  (9, 4, '2.2 TD Executive', 'Automatic', 2179, 156, 47.1, 'Diesel'),
  (10, 5, '2.5 V6 Lux', 'Automatic', 2497, 224, 29.7, 'Petrol'),
  (11, 5, '1.9 TD Lux', 'Manual', 1910, 143, 52.3, 'Diesel'),
  (12, 6, '1.4 Eco Hybrid', 'Automatic', 1395, 49, 148.7, 'Petrol'),
  (13, 6, '1.6 Comfort', 'Manual', 1598, 129, 50.4, 'Petrol'),
  (14, 7, '3.0 GT', 'Manual', 2996, 268, 24.8, 'Petrol');
